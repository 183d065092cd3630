// The chart option records: only modules with entries, the ring's settings, label rotation past six
// buckets, and the empty placeholders.
import { describe, expect, it } from 'vitest';
import { moduleChartOption, relationChartOption, statisticsCharts, timelineChartOption } from './statisticsCharts';
import type { StatisticsReport, TimelineBucket } from './types';

function report(over: Partial<StatisticsReport> = {}): StatisticsReport {
  return {
    summary: {
      entryCount: 3,
      moduleCount: 3,
      relationCount: 2,
      timelineCount: 2,
      totalTextLength: 12,
      isolatedEntryCount: 0,
      latestUpdatedAt: '2026-03-05T08:00:00.000Z',
    },
    moduleDistribution: [
      { moduleId: 'm1', name: '人物', count: 2, tone: 'character' },
      { moduleId: 'm2', name: '地点', count: 1, tone: 'location' },
      { moduleId: 'm3', name: '事件', count: 0, tone: 'event' },
    ],
    relationDistribution: [
      { name: '盟友', count: 1 },
      { name: '师徒', count: 1 },
    ],
    topConnectedEntries: [],
    timelineBuckets: [
      { label: '0–333', count: 1 },
      { label: '334–667', count: 0 },
      { label: '668–1000', count: 1 },
    ],
    suggestions: [],
    ...over,
  };
}

const buckets = (n: number): TimelineBucket[] => Array.from({ length: n }, (_, i) => ({ label: String(i), count: i }));

// eslint-disable-next-line @typescript-eslint/no-explicit-any
const first = (value: unknown): any => (Array.isArray(value) ? value[0] : value);

describe('module distribution bars', () => {
  it('lists only the modules with entries, in the order of the distribution, names cut to 96 pixels', () => {
    const option = moduleChartOption(report())!;
    expect(first(option.yAxis)).toMatchObject({ type: 'category', inverse: true, data: ['人物', '地点'] });
    expect(first(option.yAxis).axisLabel).toEqual({ width: 96, overflow: 'truncate' });
    expect(first(option.xAxis)).toMatchObject({ type: 'value', minInterval: 1 });
    expect(first(option.series)).toMatchObject({ type: 'bar', data: [2, 1], label: { show: true, position: 'right' } });
  });

  it('draws nothing for a world without entries, even with modules', () => {
    const empty = report({ summary: { ...report().summary, entryCount: 0 } });
    expect(moduleChartOption(empty)).toBeNull();
  });
});

describe('relation type ring', () => {
  it('has the ring settings and a scrollable legend at the bottom', () => {
    const option = relationChartOption(report())!;
    expect(first(option.series)).toMatchObject({
      name: '关系类型',
      type: 'pie',
      radius: ['42%', '68%'],
      center: ['50%', '44%'],
      data: [
        { name: '盟友', value: 1 },
        { name: '师徒', value: 1 },
      ],
    });
    expect(first(option.legend)).toMatchObject({ type: 'scroll', bottom: 0 });
  });

  it('draws nothing without relations', () => {
    expect(relationChartOption(report({ relationDistribution: [] }))).toBeNull();
  });
});

describe('timeline density bars', () => {
  it.each([
    { name: 'three buckets stay upright', count: 3, rotate: 0 },
    { name: 'six buckets stay upright', count: 6, rotate: 0 },
    { name: 'seven buckets turn their labels', count: 7, rotate: 30 },
    { name: 'eight buckets turn their labels', count: 8, rotate: 30 },
  ])('$name', ({ count, rotate }) => {
    const option = timelineChartOption(report({ timelineBuckets: buckets(count) }))!;
    expect(first(option.xAxis).axisLabel.rotate).toBe(rotate);
    expect(first(option.xAxis).data).toHaveLength(count);
    expect(first(option.yAxis)).toMatchObject({ type: 'value', minInterval: 1 });
    expect(first(option.series)).toMatchObject({ type: 'bar', label: { show: true, position: 'top' } });
  });

  it('keeps the bucket labels and counts', () => {
    const option = timelineChartOption(report())!;
    expect(first(option.xAxis).data).toEqual(['0–333', '334–667', '668–1000']);
    expect(first(option.series).data).toEqual([1, 0, 1]);
  });
});

describe('the three charts', () => {
  it('carry their titles, subtitles and empty texts, and no option when empty', () => {
    const empty = report({
      summary: { ...report().summary, entryCount: 0 },
      relationDistribution: [],
      timelineBuckets: [],
    });
    expect(statisticsCharts(empty).map((c) => [c.key, c.title, c.option])).toEqual([
      ['modules', '模块分布', null],
      ['relationTypes', '关系类型', null],
      ['timeline', '时间线密度', null],
    ]);
    expect(statisticsCharts(empty).map((c) => c.emptyText)).toEqual([
      '还没有条目。创建第一个角色、地点或事件后，这里会显示模块分布。',
      '还没有关系数据。给人物、势力或地点补充关系后会显示类型分布。',
      '暂无可统计的时间线节点。给事件或角色绑定世界日期后会显示密度。',
    ]);
    expect(statisticsCharts(report()).map((c) => c.subtitle)).toEqual([
      '查看人物、地点、势力、事件等资料在当前世界中的占比。',
      '查看当前世界最常出现的关系类型。',
      '查看事件或日期字段在世界时间中的分布。',
    ]);
    expect(statisticsCharts(report()).every((c) => c.option !== null)).toBe(true);
  });
});
