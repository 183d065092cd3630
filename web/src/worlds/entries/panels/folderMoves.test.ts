import { describe, expect, it } from 'vitest';
import { canMoveUnder } from './folderMoves';
import type { FolderPanelFolder } from './panelTypes';

const folder = (id: string, parentId: string | null): FolderPanelFolder => ({
  id, title: id, parentId, path: id, depth: 0, mainEntryId: null, mainEntryTitle: null, current: false, entryIsMain: false,
});

// a ─ b ─ c, d at the root, and x ↔ y pointing at each other (damaged data).
const folders = [folder('a', null), folder('b', 'a'), folder('c', 'b'), folder('d', null), folder('x', 'y'), folder('y', 'x')];

describe('canMoveUnder', () => {
  const cases: { name: string; folderId: string; target: string | null; want: boolean }[] = [
    { name: 'no target', folderId: 'b', target: null, want: false },
    { name: 'itself', folderId: 'b', target: 'b', want: false },
    { name: 'its present parent', folderId: 'b', target: 'a', want: false },
    { name: 'its child', folderId: 'a', target: 'b', want: false },
    { name: 'its grandchild', folderId: 'a', target: 'c', want: false },
    { name: 'a sibling tree', folderId: 'b', target: 'd', want: true },
    { name: 'an ancestor that is not the parent', folderId: 'c', target: 'a', want: true },
    { name: 'a root folder under another', folderId: 'd', target: 'c', want: true },
    { name: 'a target in a cycle', folderId: 'd', target: 'x', want: true },
    { name: 'an unknown folder', folderId: 'q', target: 'a', want: false },
  ];
  for (const c of cases) {
    it(c.name, () => {
      expect(canMoveUnder(folders, c.folderId, c.target)).toBe(c.want);
    });
  }
});
