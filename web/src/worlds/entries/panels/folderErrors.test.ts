import { describe, expect, it } from 'vitest';
import { RpcError } from '../../../api';
import { treeErrorText } from './folderErrors';

describe('treeErrorText', () => {
  const fallback = '分类移动失败，请稍后重试。';
  const cases: { name: string; error: unknown; want: string }[] = [
    { name: 'a refusal by code', error: new RpcError('TREE_FOLDER_NOT_EMPTY', 'x', 409), want: '该分类下还有子分类或条目。请先移动/移出后再删除。' },
    { name: 'a code inside the message', error: new Error('failed: TREE_FOLDER_CANNOT_MOVE_TO_SELF'), want: '不能把分类移动到自己下面。' },
    { name: 'descendant', error: new RpcError('TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT', '', 409), want: '不能把分类移动到自己的子分类下面。' },
    { name: 'missing parent', error: new RpcError('TREE_PARENT_FOLDER_NOT_FOUND', '', 404), want: '目标父级分类不存在，可能已经被删除。' },
    { name: 'another code', error: new RpcError('DB_UNAVAILABLE', '', 503), want: fallback },
    { name: 'not an error', error: 'boom', want: fallback },
  ];
  for (const c of cases) {
    it(c.name, () => expect(treeErrorText(c.error, fallback)).toBe(c.want));
  }
});
