// English for the tag index, the setting packs and the annotation review pages.
export const tagCollectionTexts: Record<string, string> = {
  '标签索引': 'Tag Index',
  '搜索标签、模块或条目': 'Search tags, content types or entries',
  '标签索引读取失败，请刷新页面后重试。': 'The tag index could not be read. Refresh the page and try again.',
  '正在整理标签……': 'Gathering tags…',
  '当前世界还没有标签。你可以先在条目编辑页给条目添加标签，例如“龙族”“北境”“禁忌魔法”。':
    'This world has no tags yet. Add tags to entries in the entry editor, such as “Dragonkin”, “The North” or “Forbidden Magic”.',
  '没有匹配的标签。': 'No matching tags.',
  '标签': 'Tags',
  '标签详情': 'Tag details',
  '改名': 'Rename',
  '合并': 'Merge',
  '移除': 'Remove',
  '去条目页筛选': 'Filter in Entries',
  '分布模块': 'Content Types',
  '关联条目': 'Tagged Entries',
  '打开': 'Open',
  '改名标签': 'Rename Tag',
  '确认改名': 'Rename',
  '合并标签': 'Merge Tag',
  '确认合并': 'Merge',
  '例如：龙族': 'e.g. Dragonkin',
  '新标签名': 'New tag name',
  '标签已改名': 'Tag renamed',
  '标签已合并': 'Tags merged',
  '操作失败': 'Action failed',
  '请稍后重试。': 'Please try again later.',
  '标签已移除': 'Tag removed',
  '移除失败': 'Removal failed',
};

export const tagCollectionPhraseRules: readonly (readonly [string, string])[] = [
  ['^(\\d+)\\s*次\\s*·\\s*(\\d+)\\s*个模块$', '$1 {1:use|uses} · $2 {2:content type|content types}'],
  ['^“(.+)”已改为“(.+)”。$', '“$1” is now “$2”.'],
  ['^“(.+)”已合并到“(.+)”。$', '“$1” was merged into “$2”.'],
  ['^已从相关条目中移除“(.+)”。$', 'Removed “$1” from its entries.'],
  ['^确定要从所有条目中移除“(.+)”标签吗？条目本身不会被删除。$', 'Remove the tag “$1” from every entry? The entries themselves are not deleted.'],
];
