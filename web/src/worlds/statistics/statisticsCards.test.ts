// The summary cards: values, hints by case, Chinese digit grouping and the edit date.
import { describe, expect, it } from 'vitest';
import { editedDate, statisticsCards } from './statisticsCards';
import type { StatisticsSummary } from './types';

const base: StatisticsSummary = {
  entryCount: 4,
  moduleCount: 7,
  relationCount: 3,
  timelineCount: 2,
  totalTextLength: 1234567,
  isolatedEntryCount: 1,
  latestUpdatedAt: '2026-03-05T08:00:00.000Z',
};

describe('statistics cards', () => {
  it.each([
    {
      name: 'a world with everything',
      summary: base,
      want: [
        ['条目总数', '4', '7 个模块承载当前资料'],
        ['关系数量', '3', '1 个条目暂未连接'],
        ['时间线节点', '2', '已有可视化时间密度'],
        ['文本体量', '1,234,567', '最近编辑 2026-03-05'],
      ],
    },
    {
      name: 'an empty world',
      summary: { ...base, entryCount: 0, relationCount: 0, timelineCount: 0, totalTextLength: 0, isolatedEntryCount: 0, latestUpdatedAt: null },
      want: [
        ['条目总数', '0', '7 个模块承载当前资料'],
        ['关系数量', '0', '暂无孤立条目'],
        ['时间线节点', '0', '可从事件或日期字段补充'],
        ['文本体量', '0', '暂无编辑记录'],
      ],
    },
  ])('$name', ({ summary, want }) => {
    expect(statisticsCards(summary).map((c) => [c.label, c.value, c.hint])).toEqual(want);
  });

  it.each([
    ['2026-03-05T08:00:00.000Z', '2026-03-05'],
    ['上周三', '上周三'],
  ])('edit date of %s is %s', (stamp, want) => {
    expect(editedDate(stamp)).toBe(want);
  });
});
