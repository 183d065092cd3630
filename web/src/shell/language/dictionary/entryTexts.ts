// English for the entry editor, including the texts the core sends it (group names, the hidden-fields
// notice and the condition tips).
export const entryTexts: Record<string, string> = {
  '设定操作': 'Entry Actions',
  '新建设定': 'New Entry',
  '未命名设定': 'Untitled Entry',
  '返回列表': 'Back to List',
  '更多': 'More',
  '删除设定': 'Delete Entry',
  '标题': 'Title',
  '简介': 'Summary',
  '标签': 'Tags',
  '备注': 'Notes',
  '基础信息': 'Basics',
  '设定卡片': 'Setting Card',
  '关系': 'Relationships',
  '必填': 'Required',
  '例如：风暴港、林夕、潮汐议会': 'e.g. Storm Harbour, Lin Xi, Tide Council',
  '一两句话说明这条设定是什么': 'A sentence or two on what this entry is',
  '输入标签后回车': 'Type a tag and press Enter',
  '输入后回车，逐个添加': 'Type and press Enter to add one at a time',
  '撤销': 'Undo',
  '返回设定列表': 'Back to Entries',
  '正在加载设定': 'Loading the entry',
  '无法编辑当前设定': 'This entry cannot be edited',
  '可能是设定不存在，或者新建设定时缺少 moduleId。':
    'The entry may not exist, or a new entry was opened without a moduleId.',
  '关系编辑还在整理中；已有的关系会在保存时原样保留。':
    'Relationship editing is on its way; existing relationships are kept as they are when you save.',
  '条目已创建并进入编辑状态。': 'Entry created; you are now editing it.',
  '条目已保存。': 'Entry saved.',
  '已撤销删除': 'Deletion undone',
  '设定和它的关系、分类位置与批注都已恢复。': 'The entry, its relationships, folder placements and annotations are back.',
  '已删除设定': 'Entry deleted',
  '写给自己的补充说明、灵感或待办': 'Notes to yourself: additions, ideas or to-dos',
  '正在整理填写项': 'Arranging the fields',
  '这个分类还没有填写项。可以到分类编辑里为它添加。': 'This category has no fields yet. Add some in the category editor.',
  '这个填写项暂时只能在之后的版本中编辑，已有内容会原样保留。':
    'This field cannot be edited here yet; its current value is kept as it is.',
  '删除设定失败，请稍后重试。': 'Deleting the entry failed. Please try again later.',
  '没有找到这个设定': 'Entry not found',
  '这个分类不属于当前世界，不能在这里新建设定。': 'This category is not part of this world, so no entry can be created in it here.',
  '撤销已过期，设定没有恢复。': 'The undo has expired; the entry was not restored.',
  '恢复设定失败，请稍后重试。': 'Restoring the entry failed. Please try again later.',
  '基础字段': 'Basic Fields',
  '高级字段': 'Advanced Fields',
};

/** Entry editor messages that carry values, as [pattern, English] pairs for the phrase rules. */
export const entryPhraseRules: readonly (readonly [string, string])[] = [
  ['^“(.*)”已删除。(\\d+)\\s*秒内可以撤销。$', '“$1” was deleted. You can undo this for $2 seconds.'],
  ['^所属分类：(.+)$', 'Category: $1'],
  ['^([▾▸])\\s(.+)$', '$1 $2'],
  [
    '^当前有\\s*(\\d+)\\s*个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。$',
    '{1:$1 field is|$1 fields are} hidden because {1:its|their} display conditions are not met; existing data is kept.',
  ],
  ['^仅当标签包含：(.+)\\s时显示$', 'Shown only when the tags include: $1'],
  ['^仅当“(.+)”选中以下任意一项时显示：(.+)$', 'Shown only when “$1” has any of these selected: $2'],
  ['^仅当“(.+)”等于：(.+)\\s时显示$', 'Shown only when “$1” equals: $2'],
  ['^仅当“(.+)”包含：(.+)\\s时显示$', 'Shown only when “$1” contains: $2'],
];
