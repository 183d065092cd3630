import { describe, expect, it } from 'vitest';
import { careerTreeData, chosenCareerLabel, moduleKeys, type CareerTreeNode } from './careerTree';
import type { CareerTargets } from './types';

const entry = (entryId: string, title = entryId) => ({ entryId, nodeId: null, title });
const folder = (id: string, extra: object = {}) => ({ id, title: id, parentId: null, path: id, depth: 0, mainEntry: null, entries: [], folders: [], ...extra });

/** The tree as lines "depth selectable title". */
function outline(nodes: CareerTreeNode[], depth = 0): string[] {
  return nodes.flatMap((n) => [`${depth} ${n.selectable ? 'entry' : 'node'} ${n.title}`, ...outline(n.children ?? [], depth + 1)]);
}

const targets = {
  modules: [
    {
      moduleId: 'm1',
      name: '势力',
      tree: {
        moduleId: 'm1',
        folders: [folder('王朝', { mainEntry: entry('e1', '大夏'), entries: [entry('e2', '禁军')], folders: [folder('边军', { entries: [entry('e3', '北府')] })] })],
        uncategorized: { id: '__uncategorized__', title: '未归类', entries: [entry('e4', '')] },
      },
    },
    { moduleId: 'gone', name: '未知模块', tree: { moduleId: 'gone', folders: [], uncategorized: { id: '__uncategorized__', title: '未归类', entries: [entry('e5', '旧盟')] } } },
  ],
  factionOnly: true,
  emptyText: null,
  truncatedNotice: '',
} as CareerTargets;

describe('careerTreeData', () => {
  it('opens one node per module with its folders, main entries first, and the unfiled entries last', () => {
    const nodes = careerTreeData(targets);
    expect(outline(nodes)).toEqual([
      '0 node 势力',
      '1 node 王朝',
      '2 node 边军',
      '3 entry 北府',
      '2 entry 大夏',
      '2 entry 禁军',
      '1 node 未归类',
      '2 entry 未命名设定',
      '0 node 未知模块',
      '1 node 未归类',
      '2 entry 旧盟',
    ]);
    expect(moduleKeys(nodes)).toEqual(['module:m1', 'module:gone']);
    expect(careerTreeData(null)).toEqual([]);
  });

  it('labels the chosen entry with its module, or as unknown', () => {
    const nodes = careerTreeData(targets);
    const cases = [
      { name: 'inside a nested folder', id: 'e3', want: '北府 · 势力' },
      { name: 'under an unknown module', id: 'e5', want: '旧盟 · 未知模块' },
      { name: 'a folder is no entry', id: 'folder:m1:王朝', want: '已选择未知条目' },
      { name: 'an id the tree does not hold', id: 'e9', want: '已选择未知条目' },
    ];
    for (const c of cases) expect(chosenCareerLabel(nodes, c.id), c.name).toBe(c.want);
  });
});
