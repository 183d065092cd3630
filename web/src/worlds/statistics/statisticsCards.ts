// The four summary cards of the world statistics: label, value and hint from the report's summary.
import type { StatisticsSummary } from './types';

export interface StatisticsCard {
  key: 'entries' | 'relations' | 'timeline' | 'text';
  label: string;
  value: string;
  hint: string;
}

const zhNumber = new Intl.NumberFormat('zh-CN');

/** The first ten characters (the ISO date) of a valid time stamp; any other text as it is. */
export function editedDate(stamp: string): string {
  return Number.isNaN(Date.parse(stamp)) ? stamp : stamp.slice(0, 10);
}

export function statisticsCards(summary: StatisticsSummary): StatisticsCard[] {
  return [
    {
      key: 'entries',
      label: '条目总数',
      value: String(summary.entryCount),
      hint: `${summary.moduleCount} 个模块承载当前资料`,
    },
    {
      key: 'relations',
      label: '关系数量',
      value: String(summary.relationCount),
      hint: summary.isolatedEntryCount > 0 ? `${summary.isolatedEntryCount} 个条目暂未连接` : '暂无孤立条目',
    },
    {
      key: 'timeline',
      label: '时间线节点',
      value: String(summary.timelineCount),
      hint: summary.timelineCount > 0 ? '已有可视化时间密度' : '可从事件或日期字段补充',
    },
    {
      key: 'text',
      label: '文本体量',
      value: zhNumber.format(summary.totalTextLength),
      hint: summary.latestUpdatedAt ? `最近编辑 ${editedDate(summary.latestUpdatedAt)}` : '暂无编辑记录',
    },
  ];
}
