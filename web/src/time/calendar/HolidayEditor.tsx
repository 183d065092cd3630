// The holiday editor: one card per festival or memorial day on a month and day of the calendar, yearly
// or once in a given year; the cards stay in the page until "保存节日" stores the whole set.
import { Button, Checkbox, Input, InputNumber, Select } from 'antd';
import { useEffect, useRef, type FormEvent } from 'react';
import type { CalendarHoliday } from '../../store/records';
import type { CalendarEditorState } from './types';

const TYPES = [
  { value: 'festival', label: '节日' },
  { value: 'memorial', label: '纪念日' },
  { value: 'seasonal', label: '季节节点' },
  { value: 'custom', label: '其他' },
];

const RECURRENCES = [
  { value: 'yearly', label: '每年重复' },
  { value: 'once', label: '只发生一次' },
];

interface Props {
  editor: CalendarEditorState;
  busy: boolean;
  focusKey?: string;
  onAdd(): void;
  onEdit(id: string, patch: Partial<CalendarHoliday>): void;
  onRemove(id: string): void;
  onSave(): void;
}

/** The whole numbers the core accepts in a box. */
const SAFE = { min: -Number.MAX_SAFE_INTEGER, max: Number.MAX_SAFE_INTEGER };

const numberOr = (v: number | string | null, empty: number): number => (v === null || v === '' ? empty : Math.trunc(Number(v)));

function HolidayCard({ holiday: h, editor, onEdit, onRemove }: { holiday: CalendarHoliday } & Pick<Props, 'editor' | 'onEdit' | 'onRemove'>) {
  const id = (part: string) => `lk-holiday-${h.id}-${part}`;
  const edit = (patch: Partial<CalendarHoliday>) => onEdit(h.id, patch);
  // A month the regime no longer has stays selectable by its number, so the check can name it.
  const months = editor.months.map((m) => ({ value: m.order, label: `${m.order} · ${m.name}` }));
  if (!months.some((m) => m.value === h.monthOrder)) months.push({ value: h.monthOrder, label: String(h.monthOrder) });
  return (
    <li className="lk-holiday-card" data-holiday-id={h.id}>
      <div className="lk-calendar-field lk-holiday-name">
        <label htmlFor={id('name')}>名称</label>
        <Input id={id('name')} value={h.name} placeholder="例如：丰收节" maxLength={200} onChange={(e) => edit({ name: e.target.value })} />
      </div>
      <div className="lk-holiday-grid">
        <div className="lk-calendar-field">
          <label htmlFor={id('type')}>类型</label>
          <Select id={id('type')} value={TYPES.some((t) => t.value === h.type) ? h.type : 'festival'} options={TYPES}
            onChange={(type: string) => edit({ type })} />
        </div>
        <div className="lk-calendar-field">
          <label htmlFor={id('month')}>月份</label>
          <Select id={id('month')} value={h.monthOrder} options={months} onChange={(monthOrder: number) => edit({ monthOrder })} />
        </div>
        <div className="lk-calendar-field">
          <label htmlFor={id('day')}>日期</label>
          <InputNumber id={id('day')} {...SAFE} precision={0} value={h.day} onChange={(v) => edit({ day: numberOr(v, 1) })} />
        </div>
        <div className="lk-calendar-field">
          <label htmlFor={id('duration')}>持续天数</label>
          <InputNumber id={id('duration')} {...SAFE} precision={0} value={h.durationDays} onChange={(v) => edit({ durationDays: numberOr(v, 1) })} />
        </div>
        <div className="lk-calendar-field">
          <label htmlFor={id('recurrence')}>重复方式</label>
          <Select id={id('recurrence')} value={h.recurrence === 'once' ? 'once' : 'yearly'} options={RECURRENCES}
            onChange={(recurrence: string) => edit({ recurrence })} />
        </div>
        {h.recurrence === 'once' && (
          <div className="lk-calendar-field">
            <label htmlFor={id('year')}>发生年份</label>
            <InputNumber id={id('year')} {...SAFE} precision={0} value={h.year ?? editor.reformYear ?? 0}
              onChange={(v) => edit({ year: numberOr(v, 0) })} />
          </div>
        )}
      </div>
      <div className="lk-calendar-field">
        <label htmlFor={id('description')}>简要说明</label>
        <Input.TextArea id={id('description')} value={h.description} autoSize={{ minRows: 1, maxRows: 4 }} maxLength={2000}
          onChange={(e) => edit({ description: e.target.value })} />
      </div>
      <div className="lk-holiday-foot">
        <Checkbox checked={h.showInTimeline !== false} onChange={(e) => edit({ showInTimeline: e.target.checked })}>
          显示到时间线
        </Checkbox>
        <Button danger onClick={() => onRemove(h.id)}>
          删除
        </Button>
      </div>
    </li>
  );
}

export function HolidayEditor({ editor, busy, focusKey, onAdd, onEdit, onRemove, onSave }: Props) {
  const list = useRef<HTMLElement>(null);
  useEffect(() => {
    if (!focusKey?.startsWith('holiday-')) return;
    const holidayId = focusKey.slice('holiday-'.length);
    list.current?.querySelector<HTMLInputElement>(`[data-holiday-id="${CSS.escape(holidayId)}"] .lk-holiday-name input`)?.focus();
  }, [focusKey, editor.holidays.length]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy) onSave();
  };

  return (
    <section className="lk-calendar-section" ref={list} aria-labelledby="lk-cal-holidays">
      <form onSubmit={submit}>
        <h2 id="lk-cal-holidays">节日与纪念日</h2>
        {editor.holidays.length === 0 ? (
          <p className="lk-calendar-hint">暂无节日。可以先添加一个固定月份和日期的节日，再勾选“显示到时间线”。</p>
        ) : (
          <ul className="lk-holiday-list">
            {editor.holidays.map((h) => (
              <HolidayCard key={h.id} holiday={h} editor={editor} onEdit={onEdit} onRemove={onRemove} />
            ))}
          </ul>
        )}
        <div className="lk-calendar-actions">
          <Button onClick={onAdd}>添加节日</Button>
          <Button type="primary" htmlType="submit" disabled={busy}>
            保存节日
          </Button>
        </div>
      </form>
    </section>
  );
}
