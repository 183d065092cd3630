// The calendar page's editor state and what the core answers for it.
import type { CalendarHoliday, CalendarRegime, CalendarSystem } from '../../store/records';

export interface CalendarEditorMonth {
  id: string;
  order: number;
  name: string;
  /** Whole days; null while the box is empty (read as 0). */
  days: number | null;
  alias?: string;
}

/** What the regime editor holds; the core derives the draft regime and the previews from it. */
export interface CalendarEditorState {
  systemId: string;
  regimeId: string;
  name: string;
  reformYear: number | null;
  weekLength: number | null;
  effectiveFromDay: number | null;
  previewDay: number | null;
  months: CalendarEditorMonth[];
  leapInterval: number | null;
  leapDayName: string;
  holidays: CalendarHoliday[];
}

export type PreviewTone = 'primary' | 'success' | 'neutral' | 'warn' | 'danger';

export interface PreviewCard {
  key: string;
  title: string;
  eyebrow: string;
  tone: PreviewTone;
  body: string;
  note: string;
}

export interface CalendarPageLoad {
  system: CalendarSystem;
  regime: CalendarRegime;
  regimes: CalendarRegime[];
  holidays: CalendarHoliday[];
  referenceCount: number;
  editor: CalendarEditorState;
  created: boolean;
  message: string;
}
