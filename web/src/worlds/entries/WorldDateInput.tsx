// The editor of a world date field: year, month (by the regime's names) and day entered through the
// core's calendar rules, precision and confidence of a set date, the date as it will be shown, and
// clearing. An impossible date is explained under the field and not stored.
import { Button, Select } from 'antd';
import { useState } from 'react';
import type { FieldDefinition } from '../../store/records';
import { CONFIDENCES, isWorldDate, useAllowedPrecisions, useDateText } from './dateInputs';
import { DatePartsInput } from './DatePartsInput';
import type { EditorCalendar, EntryEditorStore } from './EntryEditorStore';

interface Props {
  store: EntryEditorStore;
  field: FieldDefinition;
  value: unknown;
  calendar: EditorCalendar | undefined;
  error: string | undefined;
}

export function WorldDateInput({ store, field, value, calendar, error }: Props) {
  const date = isWorldDate(value) ? value : null;
  const shown = useDateText(date, calendar?.regime, 'date');
  const precisions = useAllowedPrecisions(field);
  // Bumped once a clearing is done, so that the number boxes show the regime's first day again.
  const [cleared, setCleared] = useState(0);

  if (!calendar) {
    return <p className="lk-muted">当前世界还没有可用历法。请先到“历法与纪年”页面创建默认历法。</p>;
  }
  const label = field.label || field.key;
  return (
    <div className="lk-world-date">
      <DatePartsInput
        key={cleared}
        label={label}
        parts={date ?? calendar.firstDay}
        months={calendar.regime.months}
        onPart={(part, input) => void store.setWorldDatePart(field, part, input)}
      />
      {error && <p className="lk-date-error">{error}</p>}
      {date && (
        <div className="lk-world-date-parts">
          <Select
            aria-label={`${label}：精度`}
            className="lk-world-date-meta"
            value={date.precision ?? 'exact_day'}
            options={precisions}
            onChange={(p: string) => void store.setWorldDateMeta(field, 'precision', p)}
          />
          <Select
            aria-label={`${label}：可信度`}
            className="lk-world-date-meta"
            value={date.confidence ?? 'confirmed'}
            options={CONFIDENCES}
            onChange={(c: string) => void store.setWorldDateMeta(field, 'confidence', c)}
          />
          <Button
            onClick={() => void store.clearWorldDate(field).then(() => setCleared((n) => n + 1))}
          >
            清除日期
          </Button>
        </div>
      )}
      <p className="lk-muted">{`当前显示：${shown}`}</p>
      <p className="lk-muted">保存后会写入时间索引，可用于时间线排序和日期筛选。</p>
    </div>
  );
}
