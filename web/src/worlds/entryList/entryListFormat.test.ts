import { describe, expect, it } from 'vitest';
import { cardColumns, formatUpdateTime, withFieldFilter } from './entryListFormat';
import type { FieldFilterOperator } from './types';

describe('field filters of the page', () => {
  const start = { level: { op: 'gte' as FieldFilterOperator, value: '3' } };
  it.each([
    { name: 'blank key ignored', key: '  ', op: 'equals' as const, value: 'x', want: start },
    { name: 'value trimmed', key: ' faction ', op: 'equals' as const, value: ' 北境 ', want: { ...start, faction: { op: 'equals', value: '北境' } } },
    { name: 'blank value clears', key: 'level', op: 'gt' as const, value: '  ', want: {} },
    { name: 'replaces the previous one', key: 'level', op: 'lt' as const, value: '9', want: { level: { op: 'lt', value: '9' } } },
    { name: 'presence needs no value', key: 'level', op: 'empty' as const, value: '5', want: { level: { op: 'empty' } } },
    { name: 'not empty', key: 'notes', op: 'notEmpty' as const, value: undefined, want: { ...start, notes: { op: 'notEmpty' } } },
  ])('$name', ({ key, op, value, want }) => {
    expect(withFieldFilter(start, key, op, value)).toEqual(want);
  });
});

describe('row times and card columns', () => {
  it('shows a stamp in local time with seconds', () => {
    const d = new Date(2024, 0, 5, 7, 8, 9);
    expect(formatUpdateTime(d.toISOString())).toBe('2024-01-05 07:08:09');
  });
  it.each(['', 'not a time'])('shows %j as it is', (stamp) => {
    expect(formatUpdateTime(stamp)).toBe(stamp);
  });
  it.each([
    { width: 0, want: 1 },
    { width: 299, want: 1 },
    { width: 616, want: 2 },
    { width: 1000, want: 3 },
    { width: 5000, want: 4 },
  ])('$width px hold $want', ({ width, want }) => {
    expect(cardColumns(width)).toBe(want);
  });
});
