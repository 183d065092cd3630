// The texts the folder panel shows for the tree's refusals; anything else gets the operation's own text.
import { errorCode } from './panelDialogs';

const TREE_ERROR_TEXTS: Record<string, string> = {
  TREE_FOLDER_NOT_EMPTY: '该分类下还有子分类或条目。请先移动/移出后再删除。',
  TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT: '不能把分类移动到自己的子分类下面。',
  TREE_FOLDER_CANNOT_MOVE_TO_SELF: '不能把分类移动到自己下面。',
  TREE_PARENT_FOLDER_NOT_FOUND: '目标父级分类不存在，可能已经被删除。',
};

/** A refusal is recognised when its code or message names one of the tree's codes. */
export function treeErrorText(error: unknown, fallback: string): string {
  const code = errorCode(error);
  const message = error instanceof Error ? error.message : '';
  for (const [known, text] of Object.entries(TREE_ERROR_TEXTS)) {
    if (code === known || message.includes(known)) return text;
  }
  return fallback;
}
