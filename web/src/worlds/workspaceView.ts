// What pages read from the workspace store: the visible modules and entries (the core decides which
// modules show), the recent entries, counts, stats and module summaries; cached per state.
import { useSyncExternalStore } from 'react';
import type { Entry, Module } from '../store/records';
import type { ModuleSummary, StatCard } from './types';
import { workspaceStore, type WorkspaceState, type WorkspaceStore } from './WorkspaceStore';

export interface WorkspaceView {
  visibleModules: Module[];
  visibleEntries: Entry[];
  recentEntries: Entry[];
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
  const byId = new Map(state.entries.map((e) => [e.id, e]));
  view = {
    visibleModules: state.modules.filter((m) => shown.has(m.id)),
    visibleEntries: state.entries.filter((e) => shown.has(e.moduleId)),
    recentEntries: (d?.recentEntryIds ?? []).map((id) => byId.get(id)).filter((e): e is Entry => e !== undefined),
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
