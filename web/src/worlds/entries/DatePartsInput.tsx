// Year, month (by the regime's names) and day of one date, each change sent as one part. The number
// boxes keep what is typed; the caller remounts them (by key) to show another date's parts. Months are
// listed in the regime's own sequence, which is their place in the list, not their order numbers.
import { InputNumber, Select } from 'antd';
import type { CalendarMonth } from '../../time/types';
import { datePartInput } from './dateInputs';

export type DatePart = 'year' | 'month' | 'day';

interface Props {
  /** The accessible name's lead: "{label}：年份", and so on. */
  label: string;
  parts: { year: number; monthOrder?: number; day: number } | null;
  months: CalendarMonth[];
  onPart: (part: DatePart, input: number | null) => void;
}

export function DatePartsInput({ label, parts, months, onPart }: Props) {
  const send = (part: DatePart, n: number | string | null) => {
    const input = datePartInput(n);
    if (input !== undefined) onPart(part, input);
  };
  return (
    <div className="lk-world-date-parts">
      <InputNumber aria-label={`${label}：年份`} precision={0} defaultValue={parts?.year} onChange={(n) => send('year', n)} />
      <Select
        aria-label={`${label}：月份`}
        className="lk-world-date-month"
        value={parts?.monthOrder}
        options={months.map((m) => ({ value: m.order, label: m.name }))}
        onChange={(n: number) => onPart('month', n)}
      />
      <InputNumber
        aria-label={`${label}：日期`}
        precision={0}
        min={1}
        defaultValue={parts?.day}
        onChange={(n) => send('day', n)}
      />
    </div>
  );
}
