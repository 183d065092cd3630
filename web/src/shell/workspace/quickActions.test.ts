import { describe, expect, it } from 'vitest';
import { availableQuickActions, findQuickActions } from './quickActions';

describe('quick actions', () => {
  const all = availableQuickActions({ isFeatureEnabled: () => true, moduleCount: 2 });

  it('keeps the fixed order and drops actions of features that are off', () => {
    expect(all.map((a) => a.title)).toEqual([
      '继续录入', '整理素材', '查看设定', '排时间线', '看关系', '看地图', '检查设定', '生成成果', '导出备份', '辅助写作', '生态沙盒',
    ]);
    const noMap = availableQuickActions({ isFeatureEnabled: (k) => k !== 'map', moduleCount: 2 });
    expect(noMap.map((a) => a.key)).not.toContain('map');
  });

  it('asks for a module first in a world without modules', () => {
    const [first] = availableQuickActions({ isFeatureEnabled: () => true, moduleCount: 0 });
    expect(first.buttonLabel).toBe('先建分类');
    expect(first.route).toBe('/modules/new/schema');
  });

  it.each([
    { keyword: '', limit: 6, want: ['create-entry', 'materials', 'entries', 'timeline', 'relations', 'map'] },
    { keyword: '', limit: 4, want: ['create-entry', 'materials', 'entries', 'timeline'] },
    { keyword: ' 时 间 线 ', limit: 6, want: ['timeline'] },
    { keyword: 'MAP', limit: 6, want: ['map'] },
    { keyword: '备份', limit: 6, want: ['backup'] },
    { keyword: '无此动作', limit: 6, want: [] },
  ])('"$keyword" (limit $limit)', ({ keyword, limit, want }) => {
    expect(findQuickActions(all, keyword, limit).map((a) => a.key)).toEqual(want);
  });
});
