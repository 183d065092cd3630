import { describe, expect, it } from 'vitest';
import { RpcError } from '../api/transport';
import { TREE_ERROR_TEXTS, treeErrorCode, treeErrorText } from './treeErrors';

describe('treeErrorText', () => {
  it.each([
    { name: 'not empty', error: new RpcError('TREE_FOLDER_NOT_EMPTY', 'TREE_FOLDER_NOT_EMPTY', 422), op: 'delete' as const,
      want: '该分类下还有子分类或条目。请先移动/移出后再删除。' },
    { name: 'into a descendant', error: new Error('TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT'), op: 'move' as const,
      want: '不能把分类移动到自己的子分类下面。' },
    { name: 'into itself', error: new Error('TREE_FOLDER_CANNOT_MOVE_TO_SELF'), op: 'move' as const,
      want: '不能把分类移动到自己下面。' },
    { name: 'a lost parent', error: new Error('Error: TREE_PARENT_FOLDER_NOT_FOUND (moveFolder)'), op: 'move' as const,
      want: '目标父级分类不存在，可能已经被删除。' },
    { name: 'a code only in the code field', error: new RpcError('TREE_FOLDER_NOT_FOUND', 'gone', 422), op: 'file' as const,
      want: TREE_ERROR_TEXTS.TREE_FOLDER_NOT_FOUND },
    { name: 'another failure of a move', error: new Error('disk I/O error'), op: 'move' as const, want: '分类移动失败，请稍后重试。' },
    { name: 'another failure of a delete', error: 'timeout', op: 'delete' as const, want: '分类删除失败，请稍后重试。' },
    { name: 'nothing at all', error: undefined, op: 'delete' as const, want: '分类删除失败，请稍后重试。' },
  ])('names $name', ({ error, op, want }) => {
    expect(treeErrorText(error, op)).toBe(want);
  });

  it('knows all nine codes', () => {
    const codes = Object.keys(TREE_ERROR_TEXTS);
    expect(codes).toHaveLength(9);
    for (const code of codes) expect(treeErrorCode(new Error(`failed: ${code}`))).toBe(code);
  });
});
