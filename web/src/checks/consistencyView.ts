// What the check page derives from its state: the scope cards, toggling that keeps one scope on, the
// filtered issue list, where "定位" leads, and the report time as the page prints it.
import type { ConsistencyIssue, ConsistencyResult, ConsistencyScope } from './types';

export interface ScopeCard {
  scope: ConsistencyScope;
  label: string;
  description: string;
}

export const BASIC_SCOPES: readonly ScopeCard[] = [
  { scope: 'entry', label: '基础资料', description: '检查条目空名称、归属模块、同名重复与基础简介。' },
  { scope: 'relation', label: '关系连接', description: '检查关系断链、重复关系、空关系类型和自关联。' },
  { scope: 'timeline', label: '时间顺序', description: '检查时间范围、历法引用、出生死亡与事件顺序。' },
  { scope: 'map', label: '地图引用', description: '检查地图对象、绑定条目和重要地点上图情况；地点建议不是强制规则。' },
];

export const ADVANCED_SCOPES: readonly ScopeCard[] = [
  { scope: 'field', label: '填写项完整性', description: '检查必填填写项、选项值、数字、标签、日期与条目引用。' },
  { scope: 'wiki', label: '百科词条（实验）', description: '百科功能开启或测试时再检查词条重复、关联条目和来源片段。' },
];

/** The order in which the page passes scopes: the cards' order. */
export const SCOPE_ORDER: readonly ConsistencyScope[] = [...BASIC_SCOPES, ...ADVANCED_SCOPES].map((c) => c.scope);

export const INITIAL_SCOPES: readonly ConsistencyScope[] = ['entry', 'relation', 'timeline', 'map'];

/** The selection after a click on the scope: never switches off the last one on. */
export function toggleScope(selected: readonly ConsistencyScope[], scope: ConsistencyScope): ConsistencyScope[] {
  const on = selected.includes(scope);
  if (on && selected.length <= 1) return [...selected];
  const next = on ? selected.filter((s) => s !== scope) : [...selected, scope];
  return SCOPE_ORDER.filter((s) => next.includes(s));
}

export type IssueFilter = 'all' | 'error' | 'warning' | 'suggestion' | 'ignored';

/** "全部" the active issues, a severity its active issues, "已忽略" the ignored ones; sorted as given. */
export function filterIssues(result: ConsistencyResult, filter: IssueFilter): ConsistencyIssue[] {
  if (filter === 'ignored') return result.ignoredIssues;
  if (filter === 'all') return result.activeIssues;
  return result.activeIssues.filter((i) => i.severity === filter);
}

export const SEVERITY_LABEL: Record<string, string> = { error: '严重', warning: '警告', suggestion: '建议' };
export const CATEGORY_LABEL: Record<string, string> = {
  entry: '条目',
  field: '填写项',
  relation: '关系',
  timeline: '时间线',
  map: '地图',
  wiki: '百科',
};

const CATEGORY_PAGE: Record<string, string> = {
  relation: 'relations',
  timeline: 'timeline',
  map: 'map',
  wiki: 'wiki',
};

/** Where "定位" leads: the entry, else the module's schema, else the page of the issue's category. */
export function locatePath(worldId: string, issue: ConsistencyIssue): string {
  const base = `/world/${encodeURIComponent(worldId)}`;
  const isEntry = (type?: string) => type === 'entry';
  if (isEntry(issue.sourceType) && issue.sourceId) return `${base}/entries/${encodeURIComponent(issue.sourceId)}`;
  if (isEntry(issue.targetType) && issue.targetId) return `${base}/entries/${encodeURIComponent(issue.targetId)}`;
  if (issue.sourceType === 'module' && issue.sourceId) {
    return `${base}/modules/${encodeURIComponent(issue.sourceId)}/schema`;
  }
  if (issue.targetType === 'module' && issue.targetId) {
    return `${base}/modules/${encodeURIComponent(issue.targetId)}/schema`;
  }
  return `${base}/${CATEGORY_PAGE[issue.category] ?? 'entries'}`;
}

/** The report time as "YYYY-MM-DD HH:mm:ss" in local time. */
export function formatReportTime(iso: string): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return iso;
  const p = (n: number) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${p(d.getMonth() + 1)}-${p(d.getDate())} ${p(d.getHours())}:${p(d.getMinutes())}:${p(d.getSeconds())}`;
}
