// The calendar page's own state changes: the save-state tag, the return to "draft" after an edit, the
// month and holiday edits the editor makes before the core sees them, and how messages are listed.
import type { CalendarHoliday, CalendarRegime } from '../../store/records';
import type { CalendarEditorMonth, CalendarEditorState } from './types';

export type SaveState = 'idle' | 'loading' | 'saving' | 'saved' | 'error';

export interface PageStatus {
  state: SaveState;
  message: string;
}

export const SAVE_STATE_TAGS: Record<SaveState, { label: string; tone: 'secondary' | 'warn' | 'success' | 'danger' }> = {
  idle: { label: '草稿', tone: 'secondary' },
  loading: { label: '读取中', tone: 'warn' },
  saving: { label: '保存中', tone: 'warn' },
  saved: { label: '已保存', tone: 'success' },
  error: { label: '有错误', tone: 'danger' },
};

export const RULES_CHANGED = '有未保存修改。';
export const HOLIDAYS_CHANGED = '节日与纪念日有未保存修改。';

/**
 * The status after an edit: a saved page becomes a draft again with the notice of what changed; any
 * other state (an error the user is still fixing, a save on its way) keeps its message.
 */
export function afterEdit(status: PageStatus, what: 'rules' | 'holidays'): PageStatus {
  if (status.state !== 'saved') return status;
  return { state: 'idle', message: what === 'rules' ? RULES_CHANGED : HOLIDAYS_CHANGED };
}

/** "添加月份": the next order, named 新月 and that order, 28 days; the id comes when the core stores it. */
export function addMonth(editor: CalendarEditorState): CalendarEditorState {
  const order = editor.months.length + 1;
  return { ...editor, months: [...editor.months, { id: '', order, name: `新月${order}`, days: 28 }] };
}

/** A month's name or days edited in place; months are neither removed nor reordered here. */
export function editMonth(
  editor: CalendarEditorState,
  index: number,
  patch: Partial<Pick<CalendarEditorMonth, 'name' | 'days'>>,
): CalendarEditorState {
  if (index < 0 || index >= editor.months.length) return editor;
  return { ...editor, months: editor.months.map((m, i) => (i === index ? { ...m, ...patch } : m)) };
}

/** A holiday card's edit, stamped with the time of the edit. */
export function editHoliday(
  editor: CalendarEditorState,
  id: string,
  patch: Partial<CalendarHoliday>,
  now: string,
): CalendarEditorState {
  return {
    ...editor,
    holidays: editor.holidays.map((h) => (h.id === id ? { ...h, ...patch, updatedAt: now } : h)),
  };
}

export function removeHoliday(editor: CalendarEditorState, id: string): CalendarEditorState {
  return { ...editor, holidays: editor.holidays.filter((h) => h.id !== id) };
}

/**
 * The core joins several check messages with "；"; the page lists them one per line so each reads
 * (and translates) on its own.
 */
export function splitMessages(text: string): string[] {
  return text
    .split('；')
    .map((m) => m.trim())
    .filter((m) => m.length > 0);
}

/** Where a regime stands on the day axis, as the stage list shows it. */
export function regimeSpan(regime: Pick<CalendarRegime, 'effectiveFromDay' | 'effectiveToDay'>): string {
  const from = regime.effectiveFromDay || '0';
  const to = regime.effectiveToDay;
  return to === undefined || to === null || to === '' ? `内部日序号 ${from} 起` : `内部日序号 ${from} 至 ${to}`;
}

/** The message an RPC failure carries, or the page's fallback text when it carries none. */
export function failureText(error: unknown, fallback: string): string {
  const message = error instanceof Error ? error.message.trim() : '';
  return message || fallback;
}
