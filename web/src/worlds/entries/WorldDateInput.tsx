// The editor of a world date field: year, month (by the regime's names) and day entered through the
// core's calendar rules, precision and confidence of a set date, and the date as it will be shown.
import { InputNumber, Select } from 'antd';
import { useEffect, useState } from 'react';
import { entryRules } from '../../api';
import type { FieldDefinition } from '../../store/records';
import type { WorldDateValue } from '../../time/types';
import type { EditorCalendar, EntryEditorStore } from './EntryEditorStore';

interface Props {
  store: EntryEditorStore;
  field: FieldDefinition;
  value: unknown;
  calendar: EditorCalendar | undefined;
  error: string | undefined;
}

const CONFIDENCES = [
  { value: 'confirmed', label: '确认' },
  { value: 'estimated', label: '约' },
  { value: 'legendary', label: '传说' },
  { value: 'disputed', label: '有争议' },
  { value: 'symbolic', label: '象征日期' },
];

const isDate = (v: unknown): v is WorldDateValue =>
  typeof v === 'object' && v !== null && (v as { type?: unknown }).type === 'world_date';

export function WorldDateInput({ store, field, value, calendar, error }: Props) {
  const date = isDate(value) ? value : null;
  const [shown, setShown] = useState('');
  const [precisions, setPrecisions] = useState<{ value: string; label: string }[]>([]);
  const regime = calendar?.regime;
  useEffect(() => {
    let live = true;
    entryRules.currentDateText({ value: date, regimes: regime ? [regime] : [] }).then(
      (t) => live && setShown(t),
      (e: unknown) => console.warn('[WorldDateInput] text failed:', e),
    );
    return () => {
      live = false;
    };
  }, [date, regime]);
  useEffect(() => {
    let live = true;
    entryRules.allowedPrecisionsFor({ field }).then(
      (p) => live && setPrecisions(p),
      (e: unknown) => console.warn('[WorldDateInput] precisions failed:', e),
    );
    return () => {
      live = false;
    };
  }, [field]);

  if (!calendar) {
    return <p className="lk-muted">当前世界还没有可用历法。请先到“历法与纪年”页面创建默认历法。</p>;
  }
  const parts = date ?? calendar.firstDay;
  const whole = (n: number | null) => (n === null ? null : Math.trunc(n));
  return (
    <div className="lk-world-date">
      <div className="lk-world-date-parts">
        <InputNumber
          aria-label={`${field.label}：年份`}
          precision={0}
          defaultValue={parts?.year}
          onChange={(n) => void store.setWorldDatePart(field, 'year', whole(n))}
        />
        <Select
          aria-label={`${field.label}：月份`}
          className="lk-world-date-month"
          value={parts?.monthOrder}
          options={[...calendar.regime.months].sort((a, b) => a.order - b.order).map((m) => ({ value: m.order, label: m.name }))}
          onChange={(n: number) => void store.setWorldDatePart(field, 'month', n)}
        />
        <InputNumber
          aria-label={`${field.label}：日期`}
          precision={0}
          min={1}
          defaultValue={parts?.day}
          onChange={(n) => void store.setWorldDatePart(field, 'day', whole(n))}
        />
      </div>
      {error && <p className="lk-date-error">{error}</p>}
      {date && (
        <div className="lk-world-date-parts">
          <Select
            aria-label={`${field.label}：精度`}
            value={date.precision ?? 'exact_day'}
            options={precisions}
            onChange={(p: string) => void store.setWorldDateMeta(field, 'precision', p)}
          />
          <Select
            aria-label={`${field.label}：可信度`}
            value={date.confidence ?? 'confirmed'}
            options={CONFIDENCES}
            onChange={(c: string) => void store.setWorldDateMeta(field, 'confidence', c)}
          />
        </div>
      )}
      <p className="lk-muted">{`当前显示：${shown}`}</p>
    </div>
  );
}
