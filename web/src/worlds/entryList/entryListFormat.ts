// Pure helpers of the entry list page: the field filters the page keeps, and how a row's time reads.
import type { FieldFilterInput, FieldFilterOperator } from './types';

export type FieldFilters = Record<string, FieldFilterInput>;

const COMPARING: readonly FieldFilterOperator[] = ['equals', 'includes', 'gt', 'gte', 'lt', 'lte'];

/**
 * The filters with the field's filter set: a blank key changes nothing; a comparing operator with a
 * blank value clears the field's filter; the presence operators carry no value.
 */
export function withFieldFilter(filters: FieldFilters, key: string, op: FieldFilterOperator, value?: string): FieldFilters {
  const k = key.trim();
  if (!k) return filters;
  const v = (value ?? '').trim();
  const next = { ...filters };
  if (COMPARING.includes(op)) {
    if (!v) delete next[k];
    else next[k] = { op, value: v };
  } else {
    next[k] = { op };
  }
  return next;
}

export function withoutFieldFilter(filters: FieldFilters, key: string): FieldFilters {
  const next = { ...filters };
  delete next[key.trim()];
  return next;
}

const pad = (n: number) => String(n).padStart(2, '0');

/** "YYYY-MM-DD HH:mm:ss" in local time; a stamp the browser cannot read is shown as it is. */
export function formatUpdateTime(stamp: string): string {
  const d = new Date(stamp);
  if (!stamp || Number.isNaN(d.getTime())) return stamp;
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}:${pad(d.getSeconds())}`;
}

/** How many cards fit side by side in a row of the given width. */
export function cardColumns(width: number, minCard = 300, gap = 16): number {
  if (!Number.isFinite(width) || width <= 0) return 1;
  return Math.max(1, Math.min(4, Math.floor((width + gap) / (minCard + gap))));
}
