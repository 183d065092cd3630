// The timeline page's state and its named actions. The core computes the whole view; the page keeps its
// preferences and transient state, sends them with at most one request per animation frame and one at a
// time (actions queued meanwhile, wheel turns merged), and adopts the zoom, centre and choices the core
// answers.
import { startTransition, useCallback, useEffect, useRef, useState } from 'react';
import { timeline } from '../../api';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import { mergeActions } from './mergeActions';
import { readPreferences, writePreferences } from './timelinePreferences';
import type { TimelineAction, TimelineNotice, TimelinePreferences, TimelineStateInput, TimelineView } from './types';

export type LoadStatus = 'loading' | 'ready' | 'failed';

// Actions waiting for their turn at most; a page that stalls longer drops the newest.
const MAX_QUEUED = 16;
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
  // Actions wait here in order (consecutive wheel turns merged) until the request before them has been
  // answered: each is applied to the zoom and centre the previous answer set, so no step is lost or
  // computed from a stale window, and the server never holds a backlog of views nobody will see.
  const queue = useRef<TimelineAction[]>([]);
  const wanted = useRef<{ request: boolean; rebuild: boolean }>({ request: false, rebuild: false });
  const inFlight = useRef(false);
  const frame = useRef<number | null>(null);
  const sequence = useRef(0);

  const pump = useRef<() => void>(() => undefined);
  const send = useCallback(() => {
    frame.current = null;
    if (inFlight.current) return;
    const action = queue.current.shift();
    const { request, rebuild } = wanted.current;
    if (!action && !request && !rebuild) return;
    wanted.current = { request: false, rebuild: false };
    inFlight.current = true;
    const ask = ++sequence.current;
    const sent = stateRef.current;
    const args = { worldId, state: sent, ...(action ? { action } : {}) };
    const settle = () => {
      if (ask !== sequence.current) return false;
      inFlight.current = false;
      pump.current();
      return true;
    };
    (rebuild ? timeline.load(args) : timeline.view(args)).then(
      (answer) => {
        if (ask !== sequence.current) return;
        const next = answer.view.state;
        // What the core chose replaces what was sent, unless the page changed it meanwhile.
        const adopt = <K extends keyof TimelineStateInput>(s: TimelineStateInput, key: K) => (s[key] === sent[key] ? next[key] : s[key]);
        const current = stateRef.current;
        const merged = {
          ...current,
          zoom: adopt(current, 'zoom'),
          centre: adopt(current, 'centre'),
          eraFilter: adopt(current, 'eraFilter'),
          selectedId: adopt(current, 'selectedId'),
          clusterId: adopt(current, 'clusterId'),
        };
        stateRef.current = merged;
        // Rendering a new view is interruptible: wheel turns and drags keep being handled while it
        // renders, and a newer answer replaces one not yet on screen.
        startTransition(() => {
          setStateValue(merged);
          setView(answer.view);
          setStatus('ready');
        });
        if (answer.notice) setNotice(answer.notice);
        settle();
      },
      () => {
        if (settle()) setStatus('failed');
      },
    );
  }, [worldId]);

  pump.current = () => {
    if (inFlight.current || frame.current !== null) return;
    if (queue.current.length === 0 && !wanted.current.request && !wanted.current.rebuild) return;
    frame.current = requestAnimationFrame(send);
  };

  /** Queues an action (or a request for the current state) for the next free animation frame. */
  const schedule = useCallback((action?: TimelineAction, rebuild = false) => {
    if (action) {
      const q = queue.current;
      const last = q[q.length - 1];
      const merged = last ? mergeActions(last, action) : null;
      if (merged) q[q.length - 1] = merged;
      else if (q.length < MAX_QUEUED) q.push(action);
    } else {
      wanted.current.request = true;
    }
    if (rebuild) wanted.current.rebuild = true;
    pump.current();
  }, []);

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
      queue.current = [];
      wanted.current = { request: false, rebuild: false };
      inFlight.current = false;
      sequence.current++;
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
