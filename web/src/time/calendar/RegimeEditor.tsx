// The regime editor: name, week and leap rule, the months edited in place, the reform boundary (effective
// year and day) and the two actions. Enter in any box saves the rules, as the form's submit.
import { Alert, Button, Input, InputNumber } from 'antd';
import { useEffect, useRef, type FormEvent, type ReactNode } from 'react';
import type { CalendarEditorMonth, CalendarEditorState } from './types';
import type { RulesPatch } from './useCalendarPage';

interface Props {
  editor: CalendarEditorState;
  referenceCount: number;
  weekdays: string[];
  busy: boolean;
  focusKey?: string;
  onRules(patch: RulesPatch): void;
  onAddMonth(): void;
  onMonth(index: number, patch: Partial<Pick<CalendarEditorMonth, 'name' | 'days'>>): void;
  onSave(): void;
  onReform(): void;
}

/** A whole number or an empty box (null): the core reads the empty box as the rule's default. */
/** The whole numbers the core accepts in a box. */
const SAFE = { min: -Number.MAX_SAFE_INTEGER, max: Number.MAX_SAFE_INTEGER };

const whole = (v: number | string | null): number | null => (v === null || v === '' ? null : Math.trunc(Number(v)));

function Field({ id, label, hint, children }: { id: string; label: string; hint?: string; children: ReactNode }) {
  return (
    <div className="lk-calendar-field">
      <label htmlFor={id}>{label}</label>
      {children}
      {hint && <span className="lk-calendar-hint">{hint}</span>}
    </div>
  );
}

export function RegimeEditor({ editor, referenceCount, weekdays, busy, focusKey, onRules, onAddMonth, onMonth, onSave, onReform }: Props) {
  const monthList = useRef<HTMLOListElement>(null);
  useEffect(() => {
    if (!focusKey?.startsWith('month-')) return;
    const order = focusKey.slice('month-'.length);
    monthList.current?.querySelector<HTMLInputElement>(`input[data-month-name="${order}"]`)?.focus();
  }, [focusKey, editor.months.length]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!busy) onSave();
  };

  return (
    <form className="lk-calendar-editor" onSubmit={submit} aria-label="历法规则">
      <section className="lk-calendar-section">
        <h2>基础规则</h2>
        <div className="lk-calendar-grid">
          <Field id="lk-cal-name" label="制度名称">
            <Input id="lk-cal-name" value={editor.name} maxLength={200} onChange={(e) => onRules({ name: e.target.value })} />
          </Field>
          <Field id="lk-cal-week" label="每周天数" hint={weekdays.length > 0 ? `星期：${weekdays.join('、')}` : undefined}>
            <InputNumber id="lk-cal-week" min={1} max={1000} precision={0} value={editor.weekLength}
              onChange={(v) => onRules({ weekLength: whole(v) })} />
          </Field>
          <Field id="lk-cal-leap" label="闰年间隔（年）" hint="0 表示不设闰年">
            <InputNumber id="lk-cal-leap" min={0} max={Number.MAX_SAFE_INTEGER} precision={0} value={editor.leapInterval}
              onChange={(v) => onRules({ leapInterval: whole(v) })} />
          </Field>
          <Field id="lk-cal-leap-name" label="闰日名称">
            <Input id="lk-cal-leap-name" value={editor.leapDayName} maxLength={200}
              onChange={(e) => onRules({ leapDayName: e.target.value })} />
          </Field>
          <Field id="lk-cal-preview" label="预览日（内部日序号）" hint="只用于右侧的日期预览，不会保存">
            <InputNumber id="lk-cal-preview" {...SAFE} precision={0} value={editor.previewDay}
              onChange={(v) => onRules({ previewDay: whole(v) })} />
          </Field>
        </div>
      </section>

      <section className="lk-calendar-section">
        <h2>月份与天数</h2>
        <ol className="lk-calendar-months" ref={monthList}>
          {editor.months.map((m, index) => (
            <li key={`${m.order}-${index}`} className="lk-calendar-month" data-order={m.order}>
              <span className="lk-calendar-month-order">{m.order}</span>
              <Input aria-label={`第 ${m.order} 个月份的名称`} data-month-name={m.order} value={m.name} maxLength={200}
                onChange={(e) => onMonth(index, { name: e.target.value })} />
              <InputNumber aria-label={`第 ${m.order} 个月份的天数`} min={1} max={Number.MAX_SAFE_INTEGER} precision={0} value={m.days} addonAfter="天"
                onChange={(v) => onMonth(index, { days: whole(v) })} />
            </li>
          ))}
        </ol>
        <Button onClick={onAddMonth}>添加月份</Button>
      </section>

      <section className="lk-calendar-section">
        <h2>改制边界</h2>
        <div className="lk-calendar-grid">
          <Field id="lk-cal-year" label="生效年份" hint="生效日是这一年的第一天">
            <InputNumber id="lk-cal-year" {...SAFE} precision={0} value={editor.reformYear}
              onChange={(v) => onRules({ reformYear: whole(v) })} />
          </Field>
          <Field id="lk-cal-day" label="生效日（内部日序号）">
            <InputNumber id="lk-cal-day" {...SAFE} precision={0} value={editor.effectiveFromDay}
              onChange={(v) => onRules({ effectiveFromDay: whole(v) })} />
          </Field>
        </div>
        {referenceCount > 0 && (
          <Alert type="warning" showIcon className="lk-calendar-notice"
            message={`当前制度已有 ${referenceCount} 条时间记录引用。保存结构性修改会被拦截，请使用“创建历法改制”。`} />
        )}
        <div className="lk-calendar-actions">
          <Button type="primary" htmlType="submit" disabled={busy}>
            保存规则
          </Button>
          <Button onClick={onReform} disabled={busy}>
            创建历法改制
          </Button>
        </div>
      </section>
    </form>
  );
}
