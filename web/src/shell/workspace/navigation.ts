// The workspace navigation: its items and groups, which of them a world shows, and which is active.

export type NavGroup = 'build' | 'connect' | 'use' | 'manage';

export interface NavItem {
  label: string;
  section: string;
  /** Route under "/world/{worldId}"; "" is the dashboard. */
  link: string;
  queryParams?: Record<string, string>;
  featureKey?: string;
  group: NavGroup;
}

export const NAV_GROUPS: readonly { key: NavGroup; label: string }[] = [
  { key: 'build', label: '建立世界' },
  { key: 'connect', label: '连接世界' },
  { key: 'use', label: '使用世界' },
  { key: 'manage', label: '管理与扩展' },
];

const ITEMS: readonly NavItem[] = [
  { label: '世界概览', section: 'dashboard', link: '', group: 'build' },
  { label: '创建第一位角色', section: 'first-role', link: '/first-role', group: 'build' },
  { label: '设定资料', section: 'entries', link: '/entries', group: 'build' },
  { label: '人物与设定关系', section: 'relations', link: '/relations', featureKey: 'relations', group: 'connect' },
  { label: '时间线', section: 'timeline', link: '/timeline', featureKey: 'timeline', group: 'connect' },
  { label: '世界地图', section: 'map', link: '/map', featureKey: 'map', group: 'connect' },
  { label: '世界成果', section: 'outcomes', link: '/outcomes', group: 'use' },
  { label: '设定检查', section: 'consistency', link: '/consistency', featureKey: 'consistency', group: 'use' },
  { label: '写作辅助', section: 'writing', link: '/writing', featureKey: 'writing', group: 'use' },
  { label: '角色生态沙盒', section: 'ecology', link: '/ecology', featureKey: 'ecology', group: 'use' },
  { label: '分类与模板', section: 'modules', link: '/modules', group: 'manage' },
  { label: '世界统计', section: 'statistics', link: '/statistics', group: 'manage' },
  { label: '标签', section: 'tags', link: '/tags', featureKey: 'tags', group: 'manage' },
  { label: '资料分组', section: 'collections', link: '/collections', featureKey: 'collections', group: 'manage' },
  { label: '资料整理台', section: 'materials', link: '/materials', featureKey: 'materials', group: 'manage' },
  { label: '创作批注', section: 'annotations', link: '/annotations', featureKey: 'annotations', group: 'manage' },
  { label: '历法', section: 'calendar', link: '/calendar', featureKey: 'calendar', group: 'manage' },
  { label: '使用指南', section: 'guide', link: '/guide', featureKey: 'guide', group: 'manage' },
  { label: '功能与数据', section: 'settings', link: '/settings', group: 'manage' },
];

/** What the navigation needs to know of the open world. */
export interface NavWorldFacts {
  isFeatureEnabled: (key: string) => boolean;
  /** The world's law module, when it has one. */
  lawModuleId?: string;
  /** True once the character module holds an entry: the first-role item then disappears. */
  hasCharacterEntry: boolean;
}

export function visibleNavItems(facts: NavWorldFacts): NavItem[] {
  const items = ITEMS.filter((item) => {
    if (item.section === 'first-role' && facts.hasCharacterEntry) return false;
    return !item.featureKey || facts.isFeatureEnabled(item.featureKey);
  });
  if (facts.lawModuleId && facts.isFeatureEnabled('law')) {
    items.push({
      label: '律法与制度',
      section: 'law',
      link: '/entries',
      queryParams: { moduleId: facts.lawModuleId },
      featureKey: 'law',
      group: 'manage',
    });
  }
  return items;
}

const SECTIONS = [
  'guide', 'first-role', 'entries', 'statistics', 'tags', 'collections', 'modules', 'materials', 'annotations',
  'calendar', 'timeline', 'relations', 'map', 'lab', 'wiki', 'consistency', 'ecology', 'outcomes', 'writing', 'settings',
];

/**
 * The section to highlight for an address: the segment after "/world/{id}/", with the entries list of
 * the law module counting as "law" while that feature is on; "dashboard" otherwise.
 */
export function activeSection(pathname: string, search: string, facts: Pick<NavWorldFacts, 'isFeatureEnabled' | 'lawModuleId'>): string {
  const match = /^\/world\/[^/]+\/([^/?#]+)/.exec(pathname);
  const segment = match ? match[1] : '';
  if (!SECTIONS.includes(segment)) return 'dashboard';
  if (segment === 'entries' && facts.lawModuleId && facts.isFeatureEnabled('law')) {
    const moduleId = new URLSearchParams(search).get('moduleId');
    if (moduleId === facts.lawModuleId) return 'law';
  }
  return segment;
}

/** The address of an item: "/world/{worldId}{link}" with its query, values URL-encoded. */
export function navItemHref(worldId: string, item: NavItem): string {
  const base = `/world/${encodeURIComponent(worldId)}${item.link}`;
  if (!item.queryParams) return base;
  return `${base}?${new URLSearchParams(item.queryParams).toString()}`;
}
