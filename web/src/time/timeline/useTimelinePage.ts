// The timeline page's state and its named actions. The core computes the whole view; the page keeps its
// preferences and transient state, sends them with at most one request per animation frame (actions of
// one frame are merged, wheel turns summed), and adopts the zoom, centre and choices the core answers.
import { useCallback, useEffect, useRef, useState } from 'react';
import { timeline } from '../../api';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import { readPreferences, writePreferences } from './timelinePreferences';
import type { TimelineAction, TimelineNotice, TimelinePreferences, TimelineStateInput, TimelineView } from './types';

export type LoadStatus = 'loading' | 'ready' | 'failed';

const TRANSIENT = { search: '', eraFilter: 'all', selectedId: '', clusterId: '', zoom: 1, centre: null, listOffset: 0, listLimit: 60 };

function initialState(worldId: string): TimelineStateInput {
  return { ...readPreferences(worldId), ...TRANSIENT };
}

export interface TimelinePageModel {
  status: LoadStatus;
  view?: TimelineView;
  state: TimelineStateInput;
  notice?: TimelineNotice;
  clearNotice(): void;
  /** Changes preferences (stored at once) or transient state, then asks for the view. */
  setState(patch: Partial<TimelineStateInput>): void;
  act(action: TimelineAction): void;
  refresh(): void;
  clearFilters(): void;
}

export function useTimelinePage(worldId: string): TimelinePageModel {
  const [state, setStateValue] = useState<TimelineStateInput>(() => initialState(worldId));
  const [view, setView] = useState<TimelineView>();
  const [status, setStatus] = useState<LoadStatus>('loading');
  const [notice, setNotice] = useState<TimelineNotice>();
  const stateRef = useRef(state);
  stateRef.current = state;
  const pending = useRef<{ action?: TimelineAction; rebuild: boolean } | null>(null);
  const frame = useRef<number | null>(null);
  const sequence = useRef(0);

  const send = useCallback(() => {
    frame.current = null;
    const job = pending.current;
    pending.current = null;
    if (!job) return;
    const ask = ++sequence.current;
    const args = { worldId, state: stateRef.current, ...(job.action ? { action: job.action } : {}) };
    (job.rebuild ? timeline.load(args) : timeline.view(args)).then(
      (answer) => {
        if (ask !== sequence.current) return;
        const next = answer.view.state;
        setStateValue((s) => {
          const merged = { ...s, zoom: next.zoom, centre: next.centre, eraFilter: next.eraFilter, selectedId: next.selectedId, clusterId: next.clusterId };
          stateRef.current = merged;
          return merged;
        });
        setView(answer.view);
        setStatus('ready');
        if (answer.notice) setNotice(answer.notice);
      },
      () => {
        if (ask === sequence.current) setStatus('failed');
      },
    );
  }, [worldId]);

  /** Queues a request for the next animation frame, merging it with one already waiting. */
  const schedule = useCallback(
    (action?: TimelineAction, rebuild = false) => {
      const waiting = pending.current;
      let merged = action ?? waiting?.action;
      if (action?.type === 'wheel' && waiting?.action?.type === 'wheel' && waiting.action.ctrl === action.ctrl) {
        merged = { ...action, deltaX: action.deltaX + waiting.action.deltaX, deltaY: action.deltaY + waiting.action.deltaY };
      }
      pending.current = { action: merged, rebuild: rebuild || Boolean(waiting?.rebuild) };
      if (frame.current === null) frame.current = requestAnimationFrame(send);
    },
    [send],
  );

  useEffect(() => {
    const restored = initialState(worldId);
    stateRef.current = restored;
    setStateValue(restored);
    setStatus('loading');
    setView(undefined);
    schedule(undefined, true);
    const unsubscribe = subscribeCoalesced({ worldId: () => worldId, onReload: () => schedule(undefined, false) });
    return () => {
      unsubscribe();
      if (frame.current !== null) cancelAnimationFrame(frame.current);
      frame.current = null;
      pending.current = null;
    };
  }, [worldId, schedule]);

  const setState = useCallback(
    (patch: Partial<TimelineStateInput>) => {
      writePreferences(worldId, patch as Partial<TimelinePreferences>);
      const next = { ...stateRef.current, ...patch };
      stateRef.current = next;
      setStateValue(next);
      schedule();
    },
    [worldId, schedule],
  );

  const act = useCallback((action: TimelineAction) => schedule(action), [schedule]);
  const refresh = useCallback(() => {
    setStatus('loading');
    schedule(undefined, true);
  }, [schedule]);

  const clearFilters = useCallback(() => {
    setState({
      search: '',
      moduleDisplayMode: 'auto',
      selectedModuleIds: [],
      eraFilter: 'all',
      importanceFilter: 'all',
      highlightOnly: false,
      direction: 'asc',
      laneMode: 'auto',
      compareMode: 'module',
      viewMode: 'river',
      showHolidays: true,
      showEraBands: true,
      zoom: 1,
      centre: null,
    });
  }, [setState]);

  return { status, view, state, notice, clearNotice: () => setNotice(undefined), setState, act, refresh, clearFilters };
}
