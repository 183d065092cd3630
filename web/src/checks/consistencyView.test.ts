// The check page's own logic: scope toggling keeps one scope on and the listed order, the filters,
// and where "定位" leads.
import { describe, expect, it } from 'vitest';
import { filterIssues, formatReportTime, locatePath, toggleScope } from './consistencyView';
import type { ConsistencyIssue, ConsistencyResult } from './types';

function issue(over: Partial<ConsistencyIssue>): ConsistencyIssue {
  return {
    id: 'x',
    worldId: 'w',
    ruleId: 'R',
    category: 'entry',
    severity: 'warning',
    title: '',
    description: '',
    suggestion: '',
    sourceType: 'entry',
    sourceId: 'e1',
    signature: 'x',
    ignored: false,
    ...over,
  };
}

describe('toggleScope', () => {
  const cases = [
    { name: 'switches one off', selected: ['entry', 'map'], scope: 'entry', want: ['map'] },
    { name: 'keeps the last one on', selected: ['map'], scope: 'map', want: ['map'] },
    { name: 'adds in the listed order', selected: ['wiki', 'entry'], scope: 'relation', want: ['entry', 'relation', 'wiki'] },
    { name: 'field after map', selected: ['map'], scope: 'field', want: ['map', 'field'] },
  ] as const;
  for (const c of cases) {
    it(c.name, () => expect(toggleScope([...c.selected], c.scope)).toEqual(c.want));
  }
});

describe('locatePath', () => {
  const cases = [
    { name: 'source entry', issue: issue({ sourceId: 'e 1' }), want: '/world/w/entries/e%201' },
    {
      name: 'relation with an entry target',
      issue: issue({ sourceType: 'relation', sourceId: 'r1', targetType: 'entry', targetId: 'e2', category: 'relation' }),
      want: '/world/w/entries/e2',
    },
    {
      name: 'module target',
      issue: issue({ sourceType: 'temporalIndex', sourceId: 't1', targetType: 'module', targetId: 'm1', category: 'timeline' }),
      want: '/world/w/modules/m1/schema',
    },
    { name: 'relation page', issue: issue({ sourceType: 'relation', sourceId: 'r1', category: 'relation' }), want: '/world/w/relations' },
    {
      name: 'timeline page',
      issue: issue({ sourceType: 'temporalIndex', sourceId: 't', targetType: 'calendarSystem', targetId: 'c', category: 'timeline' }),
      want: '/world/w/timeline',
    },
    { name: 'map page', issue: issue({ sourceType: 'mapFeature', sourceId: 'f', category: 'map' }), want: '/world/w/map' },
    { name: 'wiki page', issue: issue({ sourceType: 'wikiEntry', sourceId: 'k', category: 'wiki' }), want: '/world/w/wiki' },
    { name: 'anything else', issue: issue({ sourceType: 'other', sourceId: 'k', category: 'field' }), want: '/world/w/entries' },
  ];
  for (const c of cases) {
    it(c.name, () => expect(locatePath('w', c.issue)).toBe(c.want));
  }
});

describe('filterIssues', () => {
  const a = issue({ id: 'a', severity: 'error' });
  const b = issue({ id: 'b', severity: 'suggestion' });
  const c = issue({ id: 'c', severity: 'error', ignored: true });
  const result = { activeIssues: [a, b], ignoredIssues: [c], issues: [a, c, b] } as unknown as ConsistencyResult;
  it('all is the active issues', () => expect(filterIssues(result, 'all')).toEqual([a, b]));
  it('a severity among the active', () => expect(filterIssues(result, 'error')).toEqual([a]));
  it('ignored', () => expect(filterIssues(result, 'ignored')).toEqual([c]));
});

describe('formatReportTime', () => {
  it('prints local date and time to the second', () => {
    const d = new Date(2026, 4, 1, 9, 5, 7);
    expect(formatReportTime(d.toISOString())).toBe('2026-05-01 09:05:07');
  });
});
