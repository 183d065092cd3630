// The relation graph page's state: its filters, selection and dragged positions, the model the core
// answers for them, and the named actions that change them (each filter change follows the page's
// rules on what it clears).
import { useCallback, useEffect, useRef, useState } from 'react';
import { relationGraph } from '../api';
import { subscribeCoalesced } from '../store/worldChangeBus';
import type { GraphNoise, GraphPoint, GraphRange, GraphScope, GraphSource, RelationGraphView } from './relationGraphTypes';
import type { RelationCategory } from './types';

export type GraphMode = 'graph' | 'tree';

export interface GraphFilters {
  search: string;
  moduleId: string;
  scope: GraphScope;
  category: RelationCategory | 'all';
  type: string;
  source: GraphSource;
  noise: GraphNoise;
  range: GraphRange;
}

export const DEFAULT_FILTERS: GraphFilters = {
  search: '',
  moduleId: 'all',
  scope: 'related',
  category: 'all',
  type: 'all',
  source: 'all',
  noise: 'balanced',
  range: 'linked',
};

export type LoadState = 'loading' | 'ready' | 'failed';

export function useRelationGraph(worldId: string) {
  const [filters, setFilters] = useState<GraphFilters>(DEFAULT_FILTERS);
  const [mode, setMode] = useState<GraphMode>('graph');
  const [selectedId, setSelectedId] = useState<string>();
  const [positions, setPositions] = useState<Record<string, GraphPoint>>({});
  const [view, setView] = useState<RelationGraphView>();
  const [load, setLoad] = useState<LoadState>('loading');
  const [revision, setRevision] = useState(0);
  const asked = useRef(0);

  useEffect(
    () =>
      subscribeCoalesced({
        worldId: () => worldId,
        kinds: ['entry', 'relation', 'module'],
        onReload: () => setRevision((r) => r + 1),
      }),
    [worldId],
  );

  useEffect(() => {
    const ticket = ++asked.current;
    relationGraph
      .view({ worldId, query: { ...filters, selectedId, manualPositions: positions } })
      .then((v) => {
        if (ticket !== asked.current) return;
        setView(v);
        setLoad('ready');
        if (v.selectionCleared) setSelectedId(undefined);
        // A type that the chosen category does not offer reads as all types.
        if (v.type !== filters.type) setFilters((f) => ({ ...f, type: v.type }));
      })
      .catch((error: unknown) => {
        if (ticket !== asked.current) return;
        console.error('[RelationGraph] load failed:', error);
        setLoad('failed');
      });
  }, [worldId, filters, selectedId, positions, revision]);

  /** Changes one filter; the module, scope, category, type, source and noise level also clear the selection and the layout. */
  const setFilter = useCallback(<K extends keyof GraphFilters>(key: K, value: GraphFilters[K]) => {
    setFilters((f) => {
      const next = { ...f, [key]: value };
      if (key === 'moduleId' && value === 'all') next.scope = 'related';
      return next;
    });
    if (key !== 'search' && key !== 'range') {
      setSelectedId(undefined);
      setPositions({});
    }
  }, []);

  const clearFilters = useCallback(() => {
    setFilters((f) => ({ ...DEFAULT_FILTERS, range: f.range }));
    setSelectedId(undefined);
    setPositions({});
  }, []);

  const resetLayout = useCallback(() => setPositions({}), []);
  const refresh = useCallback(() => setRevision((r) => r + 1), []);
  const select = useCallback((id: string | undefined) => setSelectedId(id), []);
  const place = useCallback((id: string, at: GraphPoint) => setPositions((p) => ({ ...p, [id]: at })), []);
  /** After the dictionary was saved: all types, the computed layout, a fresh model. */
  const afterTypesSaved = useCallback(() => {
    setFilters((f) => ({ ...f, type: 'all' }));
    setPositions({});
    setRevision((r) => r + 1);
  }, []);

  return {
    filters,
    mode,
    setMode,
    selectedId,
    positions,
    view,
    load,
    setFilter,
    clearFilters,
    resetLayout,
    refresh,
    select,
    place,
    afterTypesSaved,
  };
}

export type RelationGraphModel = ReturnType<typeof useRelationGraph>;
