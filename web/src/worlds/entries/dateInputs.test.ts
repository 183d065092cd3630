import { describe, expect, it } from 'vitest';
import type { WorldDateRangeValue, WorldDateValue } from '../../time/types';
import { datePartInput, sideMeta } from './dateInputs';

describe('datePartInput', () => {
  const cases: { name: string; input: number | string | null | undefined; want: number | null | undefined }[] = [
    { name: 'a whole number', input: 1203, want: 1203 },
    { name: 'a negative year', input: -40, want: -40 },
    { name: 'zero', input: 0, want: 0 },
    { name: 'an empty box', input: null, want: null },
    { name: 'an empty text', input: '', want: null },
    { name: 'nothing', input: undefined, want: null },
    { name: 'a whole number as text', input: '31', want: 31 },
    { name: 'a fraction is not sent', input: 1.5, want: undefined },
    { name: 'a fraction as text is not sent', input: '2.25', want: undefined },
    { name: 'past the safe range', input: 2 ** 53, want: undefined },
    { name: 'not a number', input: Number.NaN, want: undefined },
    { name: 'text that is no number', input: 'abc', want: undefined },
  ];
  for (const c of cases) {
    it(c.name, () => expect(datePartInput(c.input)).toBe(c.want));
  }
});

describe('sideMeta', () => {
  const date = (precision?: WorldDateValue['precision'], confidence?: WorldDateValue['confidence']): WorldDateValue => ({
    type: 'world_date', absoluteDay: '0', year: 0, monthOrder: 1, day: 1, displaySnapshot: '0年 第1月1日',
    ...(precision ? { precision } : {}), ...(confidence ? { confidence } : {}),
  });
  const range = (extra: Partial<WorldDateRangeValue>): WorldDateRangeValue => ({ type: 'world_date_range', rangeType: 'fixed', ...extra });
  const cases: { name: string; range: WorldDateRangeValue | null; side: 'start' | 'end'; want: { precision: string; confidence: string } }[] = [
    { name: 'no range', range: null, side: 'start', want: { precision: 'exact_day', confidence: 'confirmed' } },
    { name: 'the date’s own', range: range({ start: date('year', 'legendary') }), side: 'start', want: { precision: 'year', confidence: 'legendary' } },
    {
      name: 'the range’s choice overrides the date’s',
      range: range({ end: date('year', 'legendary'), endPrecision: 'month', endConfidence: 'estimated' }),
      side: 'end',
      want: { precision: 'month', confidence: 'estimated' },
    },
    {
      name: 'a side without a date shows the range’s choice',
      range: range({ rangeType: 'open_end', start: date(), endPrecision: 'century' }),
      side: 'end',
      want: { precision: 'century', confidence: 'confirmed' },
    },
    {
      name: 'the other side’s choice does not leak',
      range: range({ start: date(), startPrecision: 'unknown', startConfidence: 'disputed', end: date() }),
      side: 'end',
      want: { precision: 'exact_day', confidence: 'confirmed' },
    },
  ];
  for (const c of cases) {
    it(c.name, () => expect(sideMeta(c.range, c.side)).toEqual(c.want));
  }
});
