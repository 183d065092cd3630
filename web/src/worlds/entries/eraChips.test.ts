import { describe, expect, it } from 'vitest';
import { eraColor, eraSpan } from './eraChips';

describe('era chips', () => {
  const day = (displaySnapshot: unknown) => ({ type: 'world_date', displaySnapshot });
  const cases = [
    { name: 'both ends', era: { startDate: day('0年 第1月1日'), endDate: day('99年 第12月30日') }, span: '0年 第1月1日 — 99年 第12月30日' },
    { name: 'no start', era: { endDate: day('99年 第12月30日') }, span: '? — 99年 第12月30日' },
    { name: 'no end', era: { startDate: day('前10年 第1月1日') }, span: '前10年 第1月1日 — 至今 / 未定' },
    { name: 'neither', era: {}, span: '? — 至今 / 未定' },
    { name: 'blank snapshots count as missing', era: { startDate: day('  '), endDate: day(3) }, span: '? — 至今 / 未定' },
  ];
  for (const c of cases) {
    it(`span: ${c.name}`, () => expect(eraSpan(c.era)).toBe(c.span));
  }

  const colours = [
    { name: 'its own', era: { color: '#336699' }, want: '#336699' },
    { name: 'none', era: {}, want: '#9a8f7a' },
    { name: 'blank', era: { color: ' ' }, want: '#9a8f7a' },
    { name: 'not text', era: { color: 7 }, want: '#9a8f7a' },
  ];
  for (const c of colours) {
    it(`colour: ${c.name}`, () => expect(eraColor(c.era)).toBe(c.want));
  }
});
