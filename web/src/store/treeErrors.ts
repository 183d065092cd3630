// The texts of folder and collection failures. The core answers with an upper-case code; a code counts
// when the error's message contains it, so errors passed on by other layers are still recognised.

export type TreeOperation = 'create' | 'rename' | 'move' | 'delete' | 'mainEntry' | 'file' | 'collection' | 'reorder';

export const TREE_ERROR_TEXTS: Readonly<Record<string, string>> = {
  TREE_FOLDER_TITLE_REQUIRED: '请先填写分类名称。',
  TREE_PARENT_FOLDER_NOT_FOUND: '目标父级分类不存在，可能已经被删除。',
  TREE_FOLDER_NOT_FOUND: '分类不存在，可能已经被删除。',
  TREE_LINKED_ENTRY_NOT_FOUND: '代表条目不存在，或不属于这个分类所在的模块。',
  TREE_FOLDER_NOT_EMPTY: '该分类下还有子分类或条目。请先移动/移出后再删除。',
  TREE_FOLDER_CANNOT_MOVE_TO_SELF: '不能把分类移动到自己下面。',
  TREE_FOLDER_CANNOT_MOVE_TO_DESCENDANT: '不能把分类移动到自己的子分类下面。',
  TREE_ENTRY_PARAMS_REQUIRED: '缺少世界、分类或条目，无法加入。',
  TREE_ENTRY_NODE_NOT_FOUND: '这个条目已经不在该分类中。',
};

export const TREE_FALLBACK_TEXTS: Readonly<Record<TreeOperation, string>> = {
  create: '分类创建失败，请稍后重试。',
  rename: '分类重命名失败，请稍后重试。',
  move: '分类移动失败，请稍后重试。',
  delete: '分类删除失败，请稍后重试。',
  mainEntry: '代表条目设置失败，请稍后重试。',
  file: '条目归类失败，请稍后重试。',
  collection: '设定包更新失败，请稍后重试。',
  reorder: '顺序保存失败，请稍后重试。',
};

/** The tree code an error carries in its message (or code), or undefined. */
export function treeErrorCode(error: unknown): string | undefined {
  const texts: string[] = [];
  if (error instanceof Error) texts.push(error.message);
  else if (typeof error === 'string') texts.push(error);
  if (typeof error === 'object' && error !== null && typeof (error as { code?: unknown }).code === 'string') {
    texts.push((error as { code: string }).code);
  }
  // Longest first: no code is a prefix of another today, but a message must never match the shorter one.
  const codes = Object.keys(TREE_ERROR_TEXTS).sort((a, b) => b.length - a.length);
  return codes.find((code) => texts.some((t) => t.includes(code)));
}

/** The text to show for a failed tree operation. */
export function treeErrorText(error: unknown, operation: TreeOperation): string {
  const code = treeErrorCode(error);
  return code ? TREE_ERROR_TEXTS[code] : TREE_FALLBACK_TEXTS[operation];
}
