// The calendar page's state and its named actions: the first read, the editor's edits, the previews the
// core computes from the editor, and the three saves (rules, reform, holidays), each with its status.
import { useCallback, useEffect, useRef, useState } from 'react';
import { calendarPage } from '../../api';
import type { CalendarHoliday, CalendarRegime, CalendarSystem } from '../../store/records';
import {
  addMonth as appendMonth,
  afterEdit,
  editHoliday as patchHoliday,
  editMonth as patchMonth,
  failureText,
  removeHoliday as dropHoliday,
  type PageStatus,
} from './calendarEditing';
import type { CalendarEditorMonth, CalendarEditorState, PreviewCard } from './types';

const PREVIEW_DELAY_MS = 100;
const NO_WORLD = '没有找到当前世界，无法读取历法。请从世界工作台进入“历法”页面。';

export type RulesPatch = Partial<
  Pick<CalendarEditorState, 'name' | 'reformYear' | 'weekLength' | 'effectiveFromDay' | 'previewDay' | 'leapInterval' | 'leapDayName'>
>;

export interface CalendarPageModel {
  status: PageStatus;
  system?: CalendarSystem;
  editor?: CalendarEditorState;
  regimes: CalendarRegime[];
  referenceCount: number;
  cards: PreviewCard[];
  /** The wall could not follow the last edit (the core refused the editor's numbers or was unreachable). */
  previewFailed: boolean;
  /** The weekday names of the regime the editor describes, as the core drafts them. */
  weekdays: string[];
  /** The month or holiday just added, so its name box takes the focus. */
  focusKey?: string;
  editRules(patch: RulesPatch): void;
  addMonth(): void;
  editMonth(index: number, patch: Partial<Pick<CalendarEditorMonth, 'name' | 'days'>>): void;
  saveRules(): Promise<void>;
  createReform(): Promise<void>;
  addHoliday(): Promise<void>;
  editHoliday(id: string, patch: Partial<CalendarHoliday>): void;
  removeHoliday(id: string): void;
  saveHolidays(): Promise<void>;
}

export function useCalendarPage(worldId: string): CalendarPageModel {
  const [status, setStatus] = useState<PageStatus>({ state: 'loading', message: '正在读取历法规则。' });
  const [system, setSystem] = useState<CalendarSystem>();
  const [editor, setEditor] = useState<CalendarEditorState>();
  const [regimes, setRegimes] = useState<CalendarRegime[]>([]);
  const [referenceCount, setReferenceCount] = useState(0);
  const [cards, setCards] = useState<PreviewCard[]>([]);
  const [weekdays, setWeekdays] = useState<string[]>([]);
  const [previewFailed, setPreviewFailed] = useState(false);
  const [focusKey, setFocusKey] = useState<string>();
  // The latest editor, for actions that run after awaits; the page's state may have moved on meanwhile.
  const editorRef = useRef<CalendarEditorState | undefined>(undefined);
  editorRef.current = editor;

  useEffect(() => {
    let alive = true;
    setEditor(undefined);
    setCards([]);
    if (!worldId) {
      setStatus({ state: 'error', message: NO_WORLD });
      return;
    }
    setStatus({ state: 'loading', message: '正在读取历法规则。' });
    calendarPage
      .load({ worldId })
      .then((loaded) => {
        if (!alive) return;
        setSystem(loaded.system);
        setEditor(loaded.editor);
        setRegimes(loaded.regimes);
        setReferenceCount(loaded.referenceCount);
        setStatus({ state: 'idle', message: loaded.message });
      })
      .catch((error: unknown) => {
        if (!alive) return;
        console.error('[CalendarPage] load failed:', error);
        const missing = error instanceof Error && 'code' in error && error.code === 'WORLD_NOT_FOUND';
        setStatus({ state: 'error', message: missing ? NO_WORLD : '读取失败，请检查 IndexedDB 是否可用。' });
      });
    return () => {
      alive = false;
    };
  }, [worldId]);

  // The wall follows the editor: the core drafts the regime and words the cards; a stale answer
  // (the editor changed again while it was on its way) is dropped.
  const previewTurn = useRef(0);
  useEffect(() => {
    if (!editor || !worldId) return;
    const turn = ++previewTurn.current;
    const timer = setTimeout(() => {
      calendarPage
        .preview({ worldId, editor })
        .then((answer) => {
          if (turn !== previewTurn.current) return;
          setCards(answer.cards);
          setWeekdays(answer.draft.weekdays.map((w) => w.name));
          setPreviewFailed(false);
        })
        .catch((error: unknown) => {
          console.warn('[CalendarPage] preview failed:', error);
          if (turn === previewTurn.current) setPreviewFailed(true);
        });
    }, PREVIEW_DELAY_MS);
    return () => clearTimeout(timer);
  }, [editor, worldId]);

  const changeRules = useCallback((change: (e: CalendarEditorState) => CalendarEditorState) => {
    setEditor((e) => (e ? change(e) : e));
    setStatus((s) => afterEdit(s, 'rules'));
  }, []);

  const changeHolidays = useCallback((change: (e: CalendarEditorState) => CalendarEditorState) => {
    setEditor((e) => (e ? change(e) : e));
    setStatus((s) => afterEdit(s, 'holidays'));
  }, []);

  const editRules = useCallback((patch: RulesPatch) => changeRules((e) => ({ ...e, ...patch })), [changeRules]);

  const addMonth = useCallback(() => {
    changeRules(appendMonth);
    setFocusKey(`month-${(editorRef.current?.months.length ?? 0) + 1}`);
  }, [changeRules]);

  const editMonth = useCallback(
    (index: number, patch: Partial<Pick<CalendarEditorMonth, 'name' | 'days'>>) => changeRules((e) => patchMonth(e, index, patch)),
    [changeRules],
  );

  // Saves keep the holiday cards the user may have edited meanwhile; the core's answer speaks for the rules.
  const withCurrentHolidays = (next: CalendarEditorState): CalendarEditorState => ({
    ...next,
    holidays: editorRef.current?.holidays ?? next.holidays,
  });

  const saveRules = useCallback(async () => {
    const current = editorRef.current;
    if (!current) return;
    setStatus({ state: 'saving', message: '正在保存历法规则。' });
    try {
      // The count this page holds, not the stored one: the regime a reform just made stays editable
      // until the page is loaded again.
      const saved = await calendarPage.saveRules({ worldId, editor: current, referenceCount });
      setSystem(saved.system);
      setEditor(withCurrentHolidays(saved.editor));
      setRegimes(saved.regimes);
      setReferenceCount(saved.referenceCount);
      setStatus({ state: 'saved', message: saved.message });
    } catch (error) {
      setStatus({ state: 'error', message: failureText(error, '保存失败。') });
    }
  }, [worldId, referenceCount]);

  const createReform = useCallback(async () => {
    const current = editorRef.current;
    if (!current) return;
    setStatus({ state: 'saving', message: '正在创建历法改制。' });
    try {
      const reform = await calendarPage.createReform({ worldId, editor: current });
      setEditor(withCurrentHolidays(reform.editor));
      setRegimes(reform.regimes);
      setReferenceCount(reform.referenceCount);
      setStatus({ state: 'saved', message: reform.message });
    } catch (error) {
      setStatus({ state: 'error', message: failureText(error, '创建历法改制失败。') });
    }
  }, [worldId]);

  const addHoliday = useCallback(async () => {
    const current = editorRef.current;
    if (!current) return;
    try {
      const fresh = await calendarPage.newHoliday({ worldId, editor: current });
      changeHolidays((e) => ({ ...e, holidays: [...e.holidays, fresh] }));
      setFocusKey(`holiday-${fresh.id}`);
    } catch (error) {
      setStatus({ state: 'error', message: failureText(error, '请先读取或保存历法体系，再添加节日。') });
    }
  }, [worldId, changeHolidays]);

  const editHoliday = useCallback(
    (id: string, patch: Partial<CalendarHoliday>) =>
      changeHolidays((e) => patchHoliday(e, id, patch, new Date().toISOString())),
    [changeHolidays],
  );

  const removeHoliday = useCallback((id: string) => changeHolidays((e) => dropHoliday(e, id)), [changeHolidays]);

  const saveHolidays = useCallback(async () => {
    const current = editorRef.current;
    if (!current) return;
    setStatus({ state: 'saving', message: '正在保存节日与纪念日。' });
    try {
      const saved = await calendarPage.saveHolidays({ worldId, editor: current });
      setEditor((e) => (e ? { ...e, holidays: saved.holidays } : e));
      setStatus({ state: 'saved', message: saved.message });
    } catch (error) {
      setStatus({ state: 'error', message: failureText(error, '节日保存失败。') });
    }
  }, [worldId]);

  return {
    status, system, editor, regimes, referenceCount, cards, previewFailed, weekdays, focusKey,
    editRules, addMonth, editMonth, saveRules, createReform, addHoliday, editHoliday, removeHoliday, saveHolidays,
  };
}
