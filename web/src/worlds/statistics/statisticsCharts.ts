// The three charts of the world statistics as option records for the charting component, built from
// the core's report: each with its title, subtitle and empty text, and no option when it has nothing
// to draw.
import type { EChartsOption } from 'echarts';
import type { StatisticsReport } from './types';

export type StatisticsChartKey = 'modules' | 'relationTypes' | 'timeline';

export interface StatisticsChart {
  key: StatisticsChartKey;
  title: string;
  subtitle: string;
  emptyText: string;
  /** null: the chart shows its empty text instead. */
  option: EChartsOption | null;
}

/** Module names are cut to this width on the category axis. */
export const MODULE_LABEL_WIDTH = 96;
/** More buckets than this turn their labels. */
const UPRIGHT_BUCKETS = 6;

export function moduleChartOption(report: StatisticsReport): EChartsOption | null {
  if (report.summary.entryCount === 0) return null;
  const shown = report.moduleDistribution.filter((m) => m.count > 0);
  return {
    grid: { left: 8, right: 36, top: 8, bottom: 8, containLabel: true },
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' } },
    xAxis: { type: 'value', minInterval: 1 },
    // The first module of the distribution on top.
    yAxis: {
      type: 'category',
      inverse: true,
      data: shown.map((m) => m.name),
      axisLabel: { width: MODULE_LABEL_WIDTH, overflow: 'truncate' },
    },
    series: [{ type: 'bar', data: shown.map((m) => m.count), barMaxWidth: 22, label: { show: true, position: 'right' } }],
  };
}

export function relationChartOption(report: StatisticsReport): EChartsOption | null {
  if (report.relationDistribution.length === 0) return null;
  return {
    tooltip: { trigger: 'item' },
    legend: { type: 'scroll', bottom: 0 },
    series: [
      {
        name: '关系类型',
        type: 'pie',
        radius: ['42%', '68%'],
        center: ['50%', '44%'],
        data: report.relationDistribution.map((r) => ({ name: r.name, value: r.count })),
      },
    ],
  };
}

export function timelineChartOption(report: StatisticsReport): EChartsOption | null {
  const buckets = report.timelineBuckets;
  if (buckets.length === 0) return null;
  return {
    grid: { left: 8, right: 16, top: 24, bottom: 8, containLabel: true },
    tooltip: { trigger: 'axis', axisPointer: { type: 'shadow' } },
    xAxis: {
      type: 'category',
      data: buckets.map((b) => b.label),
      axisLabel: { rotate: buckets.length > UPRIGHT_BUCKETS ? 30 : 0, interval: 0 },
    },
    yAxis: { type: 'value', minInterval: 1 },
    series: [{ type: 'bar', data: buckets.map((b) => b.count), barMaxWidth: 36, label: { show: true, position: 'top' } }],
  };
}

export function statisticsCharts(report: StatisticsReport): StatisticsChart[] {
  return [
    {
      key: 'modules',
      title: '模块分布',
      subtitle: '查看人物、地点、势力、事件等资料在当前世界中的占比。',
      emptyText: '还没有条目。创建第一个角色、地点或事件后，这里会显示模块分布。',
      option: moduleChartOption(report),
    },
    {
      key: 'relationTypes',
      title: '关系类型',
      subtitle: '查看当前世界最常出现的关系类型。',
      emptyText: '还没有关系数据。给人物、势力或地点补充关系后会显示类型分布。',
      option: relationChartOption(report),
    },
    {
      key: 'timeline',
      title: '时间线密度',
      subtitle: '查看事件或日期字段在世界时间中的分布。',
      emptyText: '暂无可统计的时间线节点。给事件或角色绑定世界日期后会显示密度。',
      option: timelineChartOption(report),
    },
  ];
}
