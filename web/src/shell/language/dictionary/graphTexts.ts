// English for the relation graph page: its controls, headings, explanation lines, empty states, side
// panel, relation tree and relation type manager, including the texts the core sends it.
export const graphTexts: Record<string, string> = {
  '关系图谱': 'Relationship Graph',
  '去条目中添加关系': 'Add relationships in entries',
  '搜索条目、关系类型或关系备注': 'Search entries, relationship types or notes',
  '模块': 'Content type',
  '显示关联条目': 'Show related entries',
  '只看选中模块': 'Selected content type only',
  '先选择一个模块后再启用': 'Choose a content type first',
  '全部关系类型': 'All relationship types',
  '管理关系类型': 'Manage Relationship Types',
  '全部来源': 'All sources',
  '手动关系': 'Manual relationships',
  '字段引用': 'Field references',
  '重点': 'Focus',
  '均衡': 'Balanced',
  '完整': 'Complete',
  '只看有关联': 'Linked only',
  '包含孤立条目': 'Include isolated entries',
  '图谱': 'Graph',
  '关系树': 'Relationship tree',
  '清空筛选': 'Clear Filters',
  '重置布局': 'Reset Layout',
  '刷新': 'Refresh',
  '模块图例': 'Content type legend',
  '关系分类图例': 'Category legend',
  '当前为重点模式：优先保留已选节点周边关系，未选节点时只显示关联较多的核心节点。':
    'Focus mode: keeps the relationships around the selected node; with no selection only the most connected nodes are shown.',
  '当前为完整模式：尽量展示所有符合筛选条件的关系，适合做全面检查。':
    'Complete mode: shows every relationship that matches the filters, for a thorough review.',
  '当前为均衡模式：保留主要关系，同时避免图谱被过多弱关联淹没。':
    'Balanced mode: keeps the main relationships without drowning the graph in weak links.',
  '正在加载关系图谱……': 'Loading the relationship graph…',
  '关系图谱加载失败，请刷新后再试。': 'The relationship graph could not be loaded. Please refresh and try again.',
  '还没有可显示的关系图谱': 'No relationship graph to show yet',
  '当前世界还没有关系或条目引用。先在条目编辑页新增关系，或填写“所属势力”等条目引用字段，再回来查看图谱。':
    'This world has no relationships or entry references yet. Add relationships in the entry editor, or fill entry reference fields such as “Faction”, then come back.',
  '当前筛选条件下没有可显示的关系节点。可以清空筛选，切换到“显示关联条目”，或切换到“包含孤立条目”。':
    'No nodes match the current filters. Clear the filters, switch to “Show related entries”, or switch to “Include isolated entries”.',
  '当前筛选条件下没有可显示的关系节点。可以清空筛选，或切换到“包含孤立条目”。':
    'No nodes match the current filters. Clear the filters or switch to “Include isolated entries”.',
  '当前节点': 'Current node',
  '这个条目暂时没有简介。': 'This entry has no summary yet.',
  '总关系': 'Relationships',
  '向外关联': 'Outgoing',
  '被关联': 'Incoming',
  '打开条目': 'Open Entry',
  '相关关系': 'Relationships',
  '打开': 'Open',
  '设为中心': 'Set as centre',
  '打开中心条目': 'Open centre entry',
  '点击一个节点查看详情': 'Click a node to see its details',
  '可以查看条目简介、所属模块、入向/出向关系，并快速打开对应条目。':
    'See the entry’s summary, content type, incoming and outgoing relationships, and open the entry.',
  '当前中心节点没有关系': 'The centre node has no relationships',
  '可以选择其他节点，或回到条目编辑页补充关系。': 'Choose another node, or add relationships in the entry editor.',
  '新增关系类型，例如：守护 / 供奉 / 贸易往来': 'New relationship type, e.g. Guardian / Patron / Trade partner',
  '新增关系类型': 'New relationship type',
  '加入可选关系': 'Add to choices',
  '反向读法': 'Reverse reading',
  '可选，例如：父母 → 子女': 'Optional, e.g. Parent → Child',
  '有明确方向': 'Directional',
  '在选择器中显示': 'Show in pickers',
  '移出可选': 'Remove from choices',
  '恢复可选': 'Restore to choices',
  '保存关系类型': 'Save Relationship Types',
  '关系类型没有加入，请检查名称后再试。': 'The relationship type was not added. Check the name and try again.',
  '关系类型保存失败，请稍后再试。': 'The relationship types could not be saved. Please try again later.',
  '未知模块': 'Unknown content type',
  '分类': 'Category',
  '使用指南': 'Guide',
  '关系图谱使用指南': 'Relationship Graph Guide',
  '图谱由条目编辑页里记录的关系和“所属势力”等条目引用字段共同组成，字段引用以虚线表示。':
    'The graph joins the relationships recorded in the entry editor with entry reference fields such as “Faction”; field references are dashed.',
  '点击节点查看详情；拖动节点可以临时调整位置，“重置布局”会恢复默认排列。':
    'Click a node to see its details; drag a node to move it for now, and “Reset Layout” restores the default arrangement.',
  '拖动空白处可以平移画布，滚动鼠标滚轮可以缩放。': 'Drag the background to pan; use the mouse wheel to zoom.',
  '条目很多时，“重点”和“均衡”会暂时收起关联较少的节点；切换到“完整”可以看到全部。':
    'With many entries, “Focus” and “Balanced” fold away weakly linked nodes; switch to “Complete” to see them all.',
  '“关系树”以一个中心条目展开它的全部关系，适合逐条阅读。':
    '“Relationship tree” unfolds every relationship of one centre entry, for reading them one by one.',
};

/** Messages with values: [pattern over the trimmed text, English]. */
export const graphPhraseRules: readonly (readonly [string, string])[] = [
  [
    '^当前显示\\s*(\\d+)\\s*个节点、(\\d+)\\s*条关系/引用。全部模块。箭头表示原始关系方向。$',
    'Showing $1 {1:node|nodes} and $2 {2:relationship|relationships}. All content types. Arrows show the recorded direction.',
  ],
  [
    '^当前显示\\s*(\\d+)\\s*个节点、(\\d+)\\s*条关系/引用。只显示(.+)节点。箭头表示原始关系方向。$',
    'Showing $1 {1:node|nodes} and $2 {2:relationship|relationships}. Only $3 nodes. Arrows show the recorded direction.',
  ],
  [
    '^当前显示\\s*(\\d+)\\s*个节点、(\\d+)\\s*条关系/引用。(.+)节点 \\+ 关联条目。箭头表示原始关系方向。$',
    'Showing $1 {1:node|nodes} and $2 {2:relationship|relationships}. $3 nodes + related entries. Arrows show the recorded direction.',
  ],
  [
    '^已为阅读清晰度暂时收起\\s*(\\d+)\\s*个节点、(\\d+)\\s*条关系；切换到“完整”可全部查看。$',
    'For readability $1 {1:node|nodes} and $2 {2:relationship are|relationships are} folded away; switch to “Complete” to see everything.',
  ],
  ['^(\\d+)\\s*条关系 · (\\d+)\\s*条向外关联 · (\\d+)\\s*条被关联$', '$1 {1:relationship|relationships} · $2 outgoing · $3 incoming'],
  ['^(.+) · (\\d+) 关系$', '$1 · $2 {2:relationship|relationships}'],
  ['^(\\d+)\\s*条$', '$1'],
  ['^方向：(.+)$', 'Direction: $1'],
  ['^关系类型：(.+)$', 'Relationship type: $1'],
  ['^这是反向引用，语义仍按原始方向读取：(.+)$', 'A reverse reference, read in its recorded direction: $1'],
  ['^来自字段引用：(.+)$', 'From field reference: $1'],
];
