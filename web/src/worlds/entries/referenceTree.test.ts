import { describe, expect, it } from 'vitest';
import { pickerTree, type PickerNode } from './referenceTree';

const entry = (entryId: string, title = entryId) => ({ entryId, nodeId: null, title });
const folder = (id: string, extra: object = {}) => ({ id, title: id, mainEntry: null, entries: [], folders: [], ...extra });

/** The tree as lines "depth kind title", so that a case reads like the tree it expects. */
function outline(nodes: PickerNode[], depth = 0): string[] {
  return nodes.flatMap((n) => [`${depth} ${n.kind}${n.main ? '*' : ''} ${n.title}`, ...outline(n.children ?? [], depth + 1)]);
}

describe('pickerTree', () => {
  it('nests folders with their main entry first and the uncategorised entries last', () => {
    const { nodes, branchKeys } = pickerTree([
      {
        moduleId: 'm1',
        name: '势力',
        tree: {
          folders: [
            folder('王朝', {
              mainEntry: entry('e1', '大夏'),
              entries: [entry('e2', '禁军')],
              folders: [folder('边军', { entries: [entry('e3', '北府')] })],
            }),
          ],
          uncategorized: { id: '__uncategorized__', title: '未归类', entries: [entry('e4', '')] },
        },
      },
    ]);
    expect(outline(nodes)).toEqual([
      '0 module 势力',
      '1 folder 王朝',
      '2 entry* 大夏',
      '2 entry 禁军',
      '2 folder 边军',
      '3 entry 北府',
      '1 folder 未归类',
      '2 entry 未命名设定',
    ]);
    expect(branchKeys).toEqual(['module:m1', 'folder:m1:王朝', 'folder:m1:边军', 'folder:m1:__uncategorized__']);
    expect(nodes[0].children?.[0].children?.[0]).toMatchObject({ key: 'entry:e1', entryId: 'e1' });
  });

  const pruning = [
    {
      name: 'a folder holding nothing is left out',
      tree: { folders: [folder('空'), folder('满', { entries: [entry('e1')] })], uncategorized: null },
      want: ['0 module M', '1 folder 满', '2 entry e1'],
    },
    {
      name: 'a folder whose only content is deeper stays',
      tree: { folders: [folder('外', { folders: [folder('内', { entries: [entry('e1')] })] })], uncategorized: null },
      want: ['0 module M', '1 folder 外', '2 folder 内', '3 entry e1'],
    },
    { name: 'a module with nothing to choose is left out', tree: { folders: [folder('空')], uncategorized: null }, want: [] },
    {
      name: 'a folder named twice is shown once',
      tree: { folders: [folder('甲', { entries: [entry('e1')] }), folder('甲', { entries: [entry('e2')] })], uncategorized: null },
      want: ['0 module M', '1 folder 甲', '2 entry e1'],
    },
    { name: 'an odd tree gives nothing', tree: { folders: 'x', uncategorized: 3 }, want: [] },
  ];
  for (const c of pruning) {
    it(c.name, () => expect(outline(pickerTree([{ moduleId: 'm', name: 'M', tree: c.tree }]).nodes)).toEqual(c.want));
  }
});
