// How the entry editor presents the core's error codes of save and delete.
const TITLES: Record<string, string> = {
  ENTRY_SAVE_FAILED: '保存失败，草稿仍保留在本机，可以稍后再试。',
  ENTRY_DELETE_FAILED: '删除设定失败，请稍后重试。',
  ENTRY_NOT_FOUND: '没有找到这个设定',
  ENTRY_EDITOR_INIT_FAILED: '这个分类不属于当前世界，不能在这里新建设定。',
  ENTRY_RESTORE_EXPIRED: '撤销已过期，设定没有恢复。',
  ENTRY_RESTORE_FAILED: '恢复设定失败，请稍后重试。',
};

export function entryErrorText(code: string): string {
  return TITLES[code] ?? '操作失败，请稍后重试。';
}
