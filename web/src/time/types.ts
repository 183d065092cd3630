// The world date values and calendar shapes that the calendar engine's operations take and give.

/** How exactly a world date is known. `era` is accepted for display and reads like `year`. */
export type DatePrecision = 'exact_day' | 'month' | 'year' | 'era' | 'century' | 'unknown';

/** How sure the world is of a date; anything but `confirmed` puts a prefix before the date text. */
export type DateConfidence = 'confirmed' | 'estimated' | 'legendary' | 'disputed' | 'symbolic';

/** The editor writes `fixed`, `open_start` and `open_end`; the formatters also accept the rest. */
export type DateRangeType = 'fixed' | 'open_start' | 'open_end' | 'ongoing' | 'cyclic' | 'symbolic';

/** Where an indexed day is shown: the timeline keeps the stored text, documents always convert. */
export type IndexedDayStyle = 'timeline' | 'document';

export interface CalendarMonth {
  id?: string;
  /** 1-based, unique within the regime; the array position decides the sequence inside a year. */
  order: number;
  name: string;
  /** Whole days, at least 1. */
  days: number;
  alias?: string;
}

export interface CalendarWeekday {
  id: string;
  order: number;
  name: string;
}

export type LeapRule =
  | { type: 'none' }
  | { type: 'interval'; every: number; addDays: number; dayName: string; position: 'year_end' };

/**
 * The fields of a calendar regime that the engine reads; a stored regime record carries more
 * (world, system, status, time stamps), which the engine ignores.
 */
export interface CalendarRegimeRules {
  id: string;
  name: string;
  /** Absolute day (decimal string) of day 1 of month 1 of `reformYear`. */
  effectiveFromDay: string;
  /** Last day in force, inclusive; absent, null or "" means open-ended. */
  effectiveToDay?: string | null;
  reformYear: number;
  months: CalendarMonth[];
  weekdays: CalendarWeekday[];
  leapRule: LeapRule;
  [field: string]: unknown;
}

/** A date stored in a `worldDate` field. */
export interface WorldDateValue {
  type: 'world_date';
  calendarSystemId?: string;
  calendarRegimeId?: string;
  /** The absolute day as a decimal string. */
  absoluteDay: string;
  year: number;
  monthOrder: number;
  day: number;
  displaySnapshot: string;
  precision?: DatePrecision;
  confidence?: DateConfidence;
  [field: string]: unknown;
}

/** A span stored in a `worldDateRange` field. */
export interface WorldDateRangeValue {
  type: 'world_date_range';
  calendarSystemId?: string;
  rangeType: DateRangeType;
  start?: WorldDateValue;
  end?: WorldDateValue;
  startPrecision?: DatePrecision;
  endPrecision?: DatePrecision;
  startConfidence?: DateConfidence;
  endConfidence?: DateConfidence;
  label?: string;
  [field: string]: unknown;
}

/** A day read back as a date under the regime in force on it. */
export interface DateParts {
  year: number;
  /** The month's order; in the leap days at the end of a year, the last month's. */
  monthOrder?: number;
  /** The month's name, or the leap rule's day name in the leap days. */
  monthName: string;
  day: number;
  regimeId: string;
  regimeName: string;
  /** "前4年 第1月1日", "4年 闰日1日" */
  displayText: string;
}

/** The outcome of a regime check: valid when there are no messages. */
export interface RegimeCheckResult {
  valid: boolean;
  messages: string[];
}
