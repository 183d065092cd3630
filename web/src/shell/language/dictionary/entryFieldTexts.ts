// English for the entry editor's field editors (dates and ranges, the reference picker, tags fields,
// tag suggestions and era chips), including the texts the core sends them.
export const entryFieldTexts: Record<string, string> = {
  '清除日期': 'Clear Date',
  '保存后会写入时间索引，可用于时间线排序和日期筛选。':
    'Once saved, the date is written to the time index and can be used to sort the timeline and filter by date.',
  '开始': 'Start',
  '结束': 'End',
  '从这里进入时间线': 'The entry enters the timeline here',
  '可留空表示持续至今': 'Leave empty if it lasts until now',
  '清空开始时间': 'Clear Start',
  '清空结束时间': 'Clear End',
  '保存后会写入时间索引，可在“时间线”页面按范围展示。':
    'Once saved, the range is written to the time index and shown as a span on the “Timeline” page.',
  '未设置时间范围': 'No time range set',
  '未知开始': 'Unknown start',
  '未知结束': 'Unknown end',
  '输入后回车，可用逗号或顿号一次添加多个': 'Type and press Enter; separate several with commas',
  '正在读取可引用的设定': 'Loading the entries you can reference',
  '搜索标题、简介、备注或标签': 'Search titles, summaries, notes or tags',
  '没有找到符合搜索的设定。': 'No entry matches the search.',
  '代表设定': 'Main entry',
  '当前引用：': 'Referenced:',
  '打开引用的设定': 'Open Referenced Entry',
  '清除引用': 'Clear Reference',
  '清除全部引用': 'Clear All References',
  '未归类': 'Uncategorized',
  '未知条目': 'Unknown entry',
  '未知模块': 'Unknown category',
  '单选，可引用当前世界中的任意条目': 'Single choice; any entry of this world can be referenced',
  '可多选，可引用当前世界中的任意条目': 'Multiple choice; any entry of this world can be referenced',
  '点击设定即选择，保存后同步到关系图谱': 'Click an entry to choose it; it is synced to the relationship graph when saved',
  '点击设定可多选 / 再次点击取消，保存后同步到关系图谱':
    'Click entries to choose several, click again to remove; synced to the relationship graph when saved',
  '当前值不是已映射的设定 ID，可能是旧数据。重新选择一次即可转为正式引用。':
    'The current value is not a known entry ID and may be older data. Choose again to turn it into a proper reference.',
  '当前引用范围内还没有可选择的设定。可以先创建对应分类下的设定，或到分类编辑里调整这个填写项的引用范围。':
    'There is nothing to choose within this field’s reference range yet. Create entries in the matching categories first, or change the field’s reference range in the category editor.',
  '本模块常用': 'Common in This Category',
  '同类条目里经常使用的标签': 'Tags often used by entries of the same kind',
  '最近使用': 'Recently Used',
  '最近编辑过的条目标签': 'Tags of recently edited entries',
  '当前世界常用': 'Common in This World',
  '全世界观里出现频率较高的标签': 'Tags used most across the whole world',
  '所属时代': 'Eras',
  '未命名时代': 'Untitled Era',
  '至今 / 未定': 'present / undetermined',
};

/** Field editor messages that carry values, as [pattern, English] pairs for the phrase rules. */
export const entryFieldPhraseRules: readonly (readonly [string, string])[] = [
  ['^当前范围：未知开始 ~ (.+)$', 'Current range: unknown start ~ $1'],
  ['^当前范围：(.+) ~ 未知结束$', 'Current range: $1 ~ unknown end'],
  ['^当前范围：(.+)$', 'Current range: $1'],
  ['^(.+)：搜索$', '$1: search'],
  ['^打开：(.+)$', 'Open: $1'],
  ['^(.+) · 未知条目$', '$1 · unknown entry'],
  ['^(.+) · 未知模块$', '$1 · unknown category'],
  ['^单选，仅显示：(.+)$', 'Single choice; only shows: $1'],
  ['^可多选，仅显示：(.+)$', 'Multiple choice; only shows: $1'],
  [
    '^“(.+)”来自未允许的分类。可以移除后重新选择，或到分类编辑里调整这个填写项的引用范围。$',
    '“$1” comes from a category that is not allowed. Remove it and choose again, or change the field’s reference range in the category editor.',
  ],
  ['^(.+) — 至今 / 未定$', '$1 — present / undetermined'],
];
