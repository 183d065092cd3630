// English for the world statistics page: its header, cards, charts, lists, states, and the suggestions
// the core sends.
export const statisticsTexts: Record<string, string> = {
  '世界观统计': 'World Statistics',
  '这里仅基于当前浏览器内的世界观数据生成可视化，不上传、不评分、不替用户判断作品质量；它只帮助你发现资料分布、关系密度和时间线结构。':
    'These charts are made only from the world data on this device. Nothing is uploaded or scored, and nothing here judges the quality of your work; it only helps you see how your material is spread, how densely it is connected and how your timeline is shaped.',
  '重新统计': 'Recalculate',
  '返回世界首页': 'Back to World Home',
  '正在生成世界观统计……': 'Building the world statistics…',
  '统计数据生成失败，可以返回世界首页后重试。': 'The statistics could not be built. Go back to the world home page and try again.',
  '条目总数': 'Entries',
  '关系数量': 'Relationships',
  '时间线节点': 'Timeline Points',
  '文本体量': 'Text Volume',
  '暂无孤立条目': 'No unconnected entries',
  '已有可视化时间密度': 'Timeline density is charted',
  '可从事件或日期字段补充': 'Add events or date fields to fill it',
  '暂无编辑记录': 'No edits yet',
  '模块分布': 'Content Types',
  '查看人物、地点、势力、事件等资料在当前世界中的占比。':
    'How characters, places, factions, events and other material are spread in this world.',
  '还没有条目。创建第一个角色、地点或事件后，这里会显示模块分布。':
    'No entries yet. Create a first character, place or event and the spread over content types appears here.',
  '查看当前世界最常出现的关系类型。': 'The relationship types this world uses most.',
  '还没有关系数据。给人物、势力或地点补充关系后会显示类型分布。':
    'No relationships yet. Link characters, factions or places and the spread of types appears here.',
  '时间线密度': 'Timeline Density',
  '查看事件或日期字段在世界时间中的分布。': 'Where events and date fields fall on the world’s time axis.',
  '暂无可统计的时间线节点。给事件或角色绑定世界日期后会显示密度。':
    'No timeline points to count yet. Give events or characters a world date and the density appears here.',
  '核心连接条目': 'Most Connected Entries',
  '关联最多的条目通常是当前世界的关键角色、势力或地点。':
    'The entries with the most links are usually the key characters, factions or places of this world.',
  '还没有形成连接网络。可以先建立两三个关键关系。': 'No network of links yet. Start with two or three key relationships.',
  '整理建议': 'Tidying Suggestions',
  '这些提示只基于结构缺口生成，不代表作品质量高低。':
    'These hints come only from gaps in the structure; they say nothing about the quality of your work.',
  '当前结构比较完整。可以继续扩展新条目，或进入角色生态沙盒验证资料能否产生反馈。':
    'The structure looks complete. Keep adding entries, or try the character ecology sandbox to see how the material plays out.',
  '先从一个核心角色或地点开始': 'Start with one key character or place',
  '统计会随着条目、关系和时间线逐步变丰富。当前不需要一次性补齐全部模块。':
    'The statistics grow with your entries, relationships and timeline. There is no need to fill every content type at once.',
  '可以给关键人物、势力、地点补充一两条关联，让世界网络更容易被图谱和沙盒使用。':
    'Give key characters, factions and places a link or two, so the relationship graph and the sandbox can use the world’s network.',
  '补一句“这个条目是什么、为什么重要”即可，不需要写成长文。':
    'One sentence on “what this entry is and why it matters” is enough; no need for a long text.',
  '关系图谱还没有形成基础网络': 'The relationship graph has no basic network yet',
  '可以先给两个核心角色、一个势力或一个地点建立关系，后续统计会更有参考价值。':
    'Link two key characters, a faction or a place first; the statistics become more useful from there.',
  '不需要所有资料都有时间，但关键事件、人物生卒或势力兴衰可以优先绑定。':
    'Not everything needs a date, but key events, lifespans and the rise and fall of factions are worth dating first.',
  '部分模块还没有沉淀资料': 'Some content types hold no material yet',
  '如果这些模块暂时用不上，可以保留为空；如果是核心模块，可以先各补一个代表条目。':
    'Content types you do not need yet can stay empty; for core ones, add one representative entry each.',
};

/** Texts of the statistics page that carry counts, names or dates. */
export const statisticsPhraseRules: readonly (readonly [string, string])[] = [
  ['^(\\d+)\\s*个模块承载当前资料$', '$1 {1:content type holds|content types hold} the current material'],
  ['^(\\d+)\\s*个条目暂未连接$', '$1 {1:entry|entries} not yet connected'],
  ['^最近编辑\\s+(.+)$', 'Last edited $1'],
  ['^(\\d+)\\s*个条目暂时没有关系$', '$1 {1:entry has|entries have} no relationships yet'],
  ['^(\\d+)\\s*个条目还缺少简介或备注$', '$1 {1:entry lacks|entries lack} a summary or notes'],
  ['^(\\d+)\\s*个条目尚未进入时间线$', '$1 {1:entry is|entries are} not on the timeline yet'],
  ['^(.+) · 入 (\\d+) \\/ 出 (\\d+)$', '$1 · in $2 / out $3'],
];
