// What the date editors share: the confidence choices, the precisions a field offers (asked of the
// core), the core's text for a value, and which number typed into a part box may be sent as a part.
import { useEffect, useState } from 'react';
import { entryRules } from '../../api';
import type { FieldDefinition } from '../../store/records';
import type { CalendarRegimeRules, WorldDateRangeValue, WorldDateValue } from '../../time/types';

export const CONFIDENCES = [
  { value: 'confirmed', label: '确认' },
  { value: 'estimated', label: '约' },
  { value: 'legendary', label: '传说' },
  { value: 'disputed', label: '有争议' },
  { value: 'symbolic', label: '象征日期' },
];

export const isWorldDate = (v: unknown): v is WorldDateValue =>
  typeof v === 'object' && v !== null && (v as { type?: unknown }).type === 'world_date';

export const isWorldDateRange = (v: unknown): v is WorldDateRangeValue =>
  typeof v === 'object' && v !== null && (v as { type?: unknown }).type === 'world_date_range';

/**
 * A part box's number as it may be sent: a whole number, or null for an empty box. A fraction or a
 * number past the safe range gives undefined and is not sent: the core refuses them, and the box
 * rounds a fraction when it loses focus, which then arrives as a whole number.
 */
export function datePartInput(n: number | string | null | undefined): number | null | undefined {
  if (n === null || n === undefined || n === '') return null;
  const value = typeof n === 'number' ? n : Number(n);
  return Number.isSafeInteger(value) ? value : undefined;
}

/** What a side's selectors show: the range's choice for the side overrides the date's own. */
export function sideMeta(range: WorldDateRangeValue | null, side: 'start' | 'end'): { precision: string; confidence: string } {
  const date = range?.[side];
  return {
    precision: (side === 'start' ? range?.startPrecision : range?.endPrecision) ?? date?.precision ?? 'exact_day',
    confidence: (side === 'start' ? range?.startConfidence : range?.endConfidence) ?? date?.confidence ?? 'confirmed',
  };
}

/** The precisions the field offers, with their labels, as the core lists them. */
export function useAllowedPrecisions(field: FieldDefinition): { value: string; label: string }[] {
  const [precisions, setPrecisions] = useState<{ value: string; label: string }[]>([]);
  useEffect(() => {
    let live = true;
    entryRules.allowedPrecisionsFor({ field }).then(
      (p) => live && setPrecisions(p),
      (e: unknown) => console.warn('[dateInputs] precisions failed:', e),
    );
    return () => {
      live = false;
    };
  }, [field]);
  return precisions;
}

/** The core's text of a date or range value, month names from the editor's regime. */
export function useDateText(
  value: WorldDateValue | WorldDateRangeValue | null,
  regime: CalendarRegimeRules | undefined,
  kind: 'date' | 'range',
): string {
  const [text, setText] = useState('');
  useEffect(() => {
    let live = true;
    const regimes = regime ? [regime] : [];
    const asked =
      kind === 'date'
        ? entryRules.currentDateText({ value: value as WorldDateValue | null, regimes })
        : entryRules.currentRangeText({ range: value as WorldDateRangeValue | null, regimes });
    asked.then(
      (t) => live && setText(t),
      (e: unknown) => console.warn('[dateInputs] text failed:', e),
    );
    return () => {
      live = false;
    };
  }, [value, regime, kind]);
  return text;
}
