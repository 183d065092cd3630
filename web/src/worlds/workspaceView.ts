// What pages read from the workspace store: the visible modules (the core decides which show), the
// counts, stats and module summaries; cached per state.
import { useSyncExternalStore } from 'react';
import type { Module } from '../store/records';
import type { ModuleSummary, StatCard } from './types';
import { workspaceStore, type WorkspaceState, type WorkspaceStore } from './WorkspaceStore';

export interface WorkspaceView {
  visibleModules: Module[];
  entryCount: number;
  moduleCount: number;
  stats: StatCard[];
  moduleSummaries: ModuleSummary[];
}

const views = new WeakMap<WorkspaceState, WorkspaceView>();

export function workspaceView(state: WorkspaceState): WorkspaceView {
  let view = views.get(state);
  if (view) return view;
  const d = state.derived;
  const shown = new Set(d?.visibleModuleIds ?? []);
  view = {
    visibleModules: state.modules.filter((m) => shown.has(m.id)),
    entryCount: d?.entryCount ?? 0,
    moduleCount: d?.moduleCount ?? 0,
    stats: d?.stats ?? [],
    moduleSummaries: d?.moduleSummaries ?? [],
  };
  views.set(state, view);
  return view;
}

export function useWorkspaceState(store: WorkspaceStore = workspaceStore): WorkspaceState {
  return useSyncExternalStore(store.subscribe, store.getState);
}
