import { describe, expect, it } from 'vitest';
import type { CalendarHoliday } from '../../store/records';
import {
  addMonth,
  afterEdit,
  editHoliday,
  editMonth,
  failureText,
  regimeSpan,
  removeHoliday,
  splitMessages,
  type PageStatus,
} from './calendarEditing';
import type { CalendarEditorState } from './types';

const holiday = (id: string, name: string): CalendarHoliday => ({
  id, worldId: 'w', calendarSystemId: 's', name, type: 'festival', monthOrder: 1, day: 1, durationDays: 1,
  recurrence: 'yearly', description: '', showInTimeline: true, relatedEntryIds: [],
  createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
});

const editor = (): CalendarEditorState => ({
  systemId: 's', regimeId: 'r', name: '默认制度', reformYear: 0, weekLength: 7, effectiveFromDay: 0, previewDay: 0,
  months: [
    { id: 'm1', order: 1, name: '第1月', days: 30 },
    { id: 'm2', order: 2, name: '第2月', days: 30 },
  ],
  leapInterval: 0, leapDayName: '闰日',
  holidays: [holiday('h1', '丰收节'), holiday('h2', '灯节')],
});

describe('afterEdit', () => {
  const cases: { name: string; status: PageStatus; what: 'rules' | 'holidays'; want: PageStatus }[] = [
    { name: 'saved rules become a draft', status: { state: 'saved', message: '历法规则已保存到本地。' }, what: 'rules',
      want: { state: 'idle', message: '有未保存修改。' } },
    { name: 'saved holidays become a draft', status: { state: 'saved', message: 'x' }, what: 'holidays',
      want: { state: 'idle', message: '节日与纪念日有未保存修改。' } },
    { name: 'an error stays until fixed', status: { state: 'error', message: '保存失败。' }, what: 'rules',
      want: { state: 'error', message: '保存失败。' } },
    { name: 'a draft keeps its message', status: { state: 'idle', message: '已读取默认历法。' }, what: 'holidays',
      want: { state: 'idle', message: '已读取默认历法。' } },
    { name: 'a save on its way is not interrupted', status: { state: 'saving', message: '正在保存历法规则。' }, what: 'rules',
      want: { state: 'saving', message: '正在保存历法规则。' } },
  ];
  for (const c of cases) it(c.name, () => expect(afterEdit(c.status, c.what)).toEqual(c.want));
});

describe('month edits', () => {
  it('appends 新月 with the next order and 28 days, leaving the others', () => {
    const once = addMonth(editor());
    const twice = addMonth(once);
    expect(twice.months.map((m) => [m.order, m.name, m.days])).toEqual([
      [1, '第1月', 30], [2, '第2月', 30], [3, '新月3', 28], [4, '新月4', 28],
    ]);
    expect(twice.months[2].id).toBe('');
  });

  it('edits one month in place and ignores an index outside the list', () => {
    const e = editor();
    const renamed = editMonth(editMonth(e, 1, { name: '霜月' }), 0, { days: null });
    expect(renamed.months).toEqual([
      { id: 'm1', order: 1, name: '第1月', days: null },
      { id: 'm2', order: 2, name: '霜月', days: 30 },
    ]);
    expect(e.months[1].name).toBe('第2月');
    expect(editMonth(e, 2, { name: 'x' })).toBe(e);
    expect(editMonth(e, -1, { name: 'x' })).toBe(e);
  });
});

describe('holiday edits', () => {
  it('stamps the edited card only and removes by id', () => {
    const edited = editHoliday(editor(), 'h2', { name: '新灯节', recurrence: 'once', year: 5 }, '2026-02-02T00:00:00.000Z');
    expect(edited.holidays[1]).toMatchObject({ name: '新灯节', recurrence: 'once', year: 5, updatedAt: '2026-02-02T00:00:00.000Z' });
    expect(edited.holidays[0].updatedAt).toBe('2026-01-01T00:00:00.000Z');
    expect(removeHoliday(edited, 'h1').holidays.map((h) => h.id)).toEqual(['h2']);
  });
});

describe('display helpers', () => {
  const spans = [
    { name: 'open-ended', regime: { effectiveFromDay: '3600' }, want: '内部日序号 3600 起' },
    { name: 'empty end is open', regime: { effectiveFromDay: '0', effectiveToDay: '' }, want: '内部日序号 0 起' },
    { name: 'closed', regime: { effectiveFromDay: '-360', effectiveToDay: '3599' }, want: '内部日序号 -360 至 3599' },
    { name: 'missing start reads 0', regime: { effectiveFromDay: '', effectiveToDay: '9' }, want: '内部日序号 0 至 9' },
  ];
  for (const c of spans) it(`span: ${c.name}`, () => expect(regimeSpan(c.regime)).toBe(c.want));

  it('splits joined messages and drops empty pieces', () => {
    expect(splitMessages('「灯节」持续天数必须大于 0；「」选择的月份不存在；')).toEqual([
      '「灯节」持续天数必须大于 0', '「」选择的月份不存在',
    ]);
    expect(splitMessages('')).toEqual([]);
  });

  it('takes the failure message or the fallback', () => {
    expect(failureText(new Error('缺少历法体系，无法保存。'), '保存失败。')).toBe('缺少历法体系，无法保存。');
    expect(failureText(new Error('  '), '保存失败。')).toBe('保存失败。');
    expect(failureText('boom', '节日保存失败。')).toBe('节日保存失败。');
  });
});
