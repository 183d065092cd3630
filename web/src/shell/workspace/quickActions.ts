// Quick actions of the workspace: common jumps, filtered by the world's features and found by keyword.

export interface QuickAction {
  key: string;
  title: string;
  description: string;
  buttonLabel: string;
  /** Route under "/world/{worldId}". */
  route: string;
  aliases: readonly string[];
  featureKey?: string;
}

export interface QuickActionFacts {
  isFeatureEnabled: (key: string) => boolean;
  moduleCount: number;
}

/** The actions this world offers, in their fixed order. */
export function availableQuickActions(facts: QuickActionFacts): QuickAction[] {
  const noModule = facts.moduleCount === 0;
  const all: QuickAction[] = [
    {
      key: 'create-entry',
      title: '继续录入',
      description: noModule ? '先建立一个分类和它的资料卡结构。' : '新建一条设定，补充人物、地点或事件。',
      buttonLabel: noModule ? '先建分类' : '新建设定',
      route: noModule ? '/modules/new/schema' : '/entries/new',
      aliases: ['新建', '录入', '创建', 'new', 'create', 'entry'],
    },
    { key: 'materials', title: '整理素材', description: '从文本和文档中提取设定素材。', buttonLabel: '打开整理台', route: '/materials', aliases: ['素材', '提取', '文档', 'material'], featureKey: 'materials' },
    { key: 'entries', title: '查看设定', description: '浏览、搜索和筛选全部设定资料。', buttonLabel: '查看设定', route: '/entries', aliases: ['设定', '资料', '条目', 'entries'] },
    { key: 'timeline', title: '排时间线', description: '按世界历法查看事件与纪元。', buttonLabel: '打开时间线', route: '/timeline', aliases: ['时间线', '事件', '纪元', 'timeline'], featureKey: 'timeline' },
    { key: 'relations', title: '看关系', description: '查看人物与设定之间的关系图谱。', buttonLabel: '打开关系图', route: '/relations', aliases: ['关系', '图谱', 'graph', 'relations'], featureKey: 'relations' },
    { key: 'map', title: '看地图', description: '查看世界地图与地点标注。', buttonLabel: '打开地图', route: '/map', aliases: ['地图', '地点', 'map'], featureKey: 'map' },
    { key: 'consistency', title: '检查设定', description: '找出互相矛盾或缺失的设定。', buttonLabel: '开始检查', route: '/consistency', aliases: ['检查', '冲突', '一致性', 'check'], featureKey: 'consistency' },
    { key: 'outcomes', title: '生成成果', description: '导出可阅读的设定集与写作上下文。', buttonLabel: '查看成果', route: '/outcomes', aliases: ['成果', '导出', '文档', 'export'] },
    { key: 'backup', title: '导出备份', description: '把整个世界导出为备份文件。', buttonLabel: '去备份', route: '/settings', aliases: ['备份', '导出', '数据', 'backup'] },
    { key: 'writing', title: '辅助写作', description: '基于世界资料准备写作上下文。', buttonLabel: '打开写作辅助', route: '/writing', aliases: ['写作', '提示词', 'writing'], featureKey: 'writing' },
    { key: 'ecology', title: '生态沙盒', description: '用世界里的角色生成故事事件。', buttonLabel: '打开沙盒', route: '/ecology', aliases: ['沙盒', '生态', '事件', 'sandbox'], featureKey: 'ecology' },
  ];
  return all.filter((a) => !a.featureKey || facts.isFeatureEnabled(a.featureKey));
}

const squash = (text: string) => text.replace(/\s+/g, '').toLowerCase();

/**
 * Actions matching the keyword (white space removed, lower-cased) in their title, description,
 * label, key and aliases; without a keyword the first ones. At most `limit` (6, or 4 when compact).
 */
export function findQuickActions(actions: readonly QuickAction[], keyword: string, limit = 6): QuickAction[] {
  const needle = squash(keyword);
  if (!needle) return actions.slice(0, limit);
  return actions
    .filter((a) => squash([a.title, a.description, a.buttonLabel, a.key, ...a.aliases].join('')).includes(needle))
    .slice(0, limit);
}
