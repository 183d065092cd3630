// The editor of a world date range field: a start and an end, each entered like a world date through
// the core's range rules, each with its own precision and confidence once the range exists and each
// able to be left open; the range as it will be shown. Impossible dates are explained per side.
import { Button, Select } from 'antd';
import { useState, useSyncExternalStore } from 'react';
import type { FieldDefinition } from '../../store/records';
import { CONFIDENCES, isWorldDateRange, sideMeta, useAllowedPrecisions, useDateText } from './dateInputs';
import { DatePartsInput } from './DatePartsInput';
import type { EditorCalendar, EntryEditorStore, RangeSide } from './EntryEditorStore';

interface Props {
  store: EntryEditorStore;
  field: FieldDefinition;
  value: unknown;
  calendar: EditorCalendar | undefined;
}

const SIDES: { side: RangeSide; title: string; note: string; clear: string }[] = [
  { side: 'start', title: '开始', note: '从这里进入时间线', clear: '清空开始时间' },
  { side: 'end', title: '结束', note: '可留空表示持续至今', clear: '清空结束时间' },
];

export function WorldDateRangeInput({ store, field, value, calendar }: Props) {
  const range = isWorldDateRange(value) ? value : null;
  const shown = useDateText(range, calendar?.regime, 'range');
  const precisions = useAllowedPrecisions(field);
  const errors = useSyncExternalStore(store.subscribe, store.getState).dateErrors;
  // Bumped per side once clearing it is done, so that its number boxes show the regime's first day again.
  const [cleared, setCleared] = useState({ start: 0, end: 0 });

  if (!calendar) {
    return <p className="lk-muted">当前世界还没有可用历法。请先到“历法与纪年”页面创建默认历法。</p>;
  }
  const label = field.label || field.key;
  return (
    <div className="lk-world-date-range">
      <div className="lk-range-sides">
        {SIDES.map(({ side, title, note, clear }) => {
          const date = range?.[side] ?? null;
          const meta = sideMeta(range, side);
          const error = errors[`${field.key}.${side}`];
          return (
            <div key={side} className="lk-range-side" data-side={side}>
              <div className="lk-range-side-head">
                <strong>{title}</strong>
                <span className="lk-muted">{note}</span>
              </div>
              <DatePartsInput
                key={cleared[side]}
                label={`${label}${title}`}
                parts={date ?? calendar.firstDay}
                months={calendar.regime.months}
                onPart={(part, input) => void store.setRangeDatePart(field, side, part, input)}
              />
              {error && <p className="lk-date-error">{error}</p>}
              {range && (
                <div className="lk-world-date-parts">
                  <Select
                    aria-label={`${label}${title}：精度`}
                    className="lk-world-date-meta"
                    value={meta.precision}
                    options={precisions}
                    onChange={(p: string) => void store.setRangeSideMeta(field, side, 'precision', p)}
                  />
                  <Select
                    aria-label={`${label}${title}：可信度`}
                    className="lk-world-date-meta"
                    value={meta.confidence}
                    options={CONFIDENCES}
                    onChange={(c: string) => void store.setRangeSideMeta(field, side, 'confidence', c)}
                  />
                </div>
              )}
              {date && (
                <Button
                  size="small"
                  onClick={() =>
                    void store.clearRangeSide(field, side).then(() => setCleared((c) => ({ ...c, [side]: c[side] + 1 })))
                  }
                >
                  {clear}
                </Button>
              )}
            </div>
          );
        })}
      </div>
      <p className="lk-muted">{`当前范围：${shown}`}</p>
      <p className="lk-muted">保存后会写入时间索引，可在“时间线”页面按范围展示。</p>
    </div>
  );
}
