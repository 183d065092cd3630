// The open world shared by every workspace page: the world, its modules and what the core derives
// from them (counts, summaries, recent entry ids, features), loaded through one core operation and
// brought up to date after each coalesced burst of change events by the core's partial reload, of
// which it keeps only those parts. Entries and relations stay in the core: each page asks it for what
// it shows. Worlds and modules are read tolerantly as they arrive, so no
// page meets a record without its lists.
import { RpcError, workspace } from '../api';
import { earlyAnswers, earlyKeys } from '../api/earlyAnswers';
import { connectionState, watchConnection } from '../api/eventStream';
import type { WorldChangeEvent } from '../api/types';
import type { Module, World } from '../store/records';
import { isPlainObject, listOf, readModule, readWorld } from '../store/recordReading';
import { subscribeCoalesced, worldChangeBus, type WorldChangeBus } from '../store/worldChangeBus';
import type { WorkspaceChange, WorkspaceDerived, WorkspaceRefresh, WorkspaceSnapshot } from './types';

export interface WorkspaceState {
  worldId?: string;
  world?: World;
  modules: Module[];
  relationCount: number;
  derived?: WorkspaceDerived;
  loading: boolean;
  error?: 'WORLD_NOT_FOUND' | 'WORKSPACE_LOAD_FAILED';
  /** Grows with every load or reload that changed something; pages that ask the core follow it. */
  revision: number;
}

export interface WorkspaceClient {
  loadWorld(worldId: string): Promise<WorkspaceSnapshot>;
  refresh(worldId: string, changes: WorkspaceChange[]): Promise<WorkspaceRefresh>;
}

const rpcClient: WorkspaceClient = {
  // The boot script may have asked already, while the interface's code loaded.
  loadWorld: (worldId) => earlyAnswers.take<WorkspaceSnapshot>(earlyKeys.loadWorld(worldId)) ?? workspace.loadWorld({ worldId }),
  refresh: (worldId, changes) => workspace.refresh({ worldId, changes }),
};

const worldOf = (raw: unknown): World | undefined => (isPlainObject(raw) ? readWorld(raw) : undefined);

const EMPTY: WorkspaceState = { modules: [], relationCount: 0, loading: false, revision: 0 };
/** The kinds that change what the store holds or derives; trees and annotations live elsewhere. */
const HELD_KINDS = new Set(['world', 'module', 'entry', 'relation']);

function errorCode(error: unknown): WorkspaceState['error'] {
  return error instanceof RpcError && error.code === 'WORLD_NOT_FOUND' ? 'WORLD_NOT_FOUND' : 'WORKSPACE_LOAD_FAILED';
}

export class WorkspaceStore {
  private state: WorkspaceState = EMPTY;
  private readonly listeners = new Set<() => void>();
  private queue: Promise<void> = Promise.resolve();
  private generation = 0;
  private stopListening: (() => void) | undefined;

  constructor(
    private readonly client: WorkspaceClient = rpcClient,
    private readonly bus: WorldChangeBus = worldChangeBus,
  ) {}

  getState = (): WorkspaceState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /**
   * Opens the world; a new one replaces the old. The world already open is kept as it is: the store
   * went on listening while the user was away, so it is as fresh as the change stream.
   */
  loadWorld(worldId: string): Promise<void> {
    this.listen();
    if (worldId === this.state.worldId && (this.state.world || this.state.loading)) return this.queue;
    const generation = ++this.generation;
    this.set({ ...EMPTY, worldId, loading: true, revision: this.state.revision + 1 });
    return this.enqueue(() => this.load(worldId, generation));
  }

  /** Loads the open world again without showing the loading state. */
  refresh(worldId = this.state.worldId): Promise<void> {
    if (!worldId) return Promise.resolve();
    const generation = this.generation;
    return this.enqueue(() => this.load(worldId, generation));
  }

  /** Applies a burst of change events: one partial reload when any of them touches what the store derives. */
  applyChanges(events: WorldChangeEvent[]): Promise<void> {
    const worldId = this.state.worldId;
    if (!worldId || !events.some((e) => e.worldId === worldId && HELD_KINDS.has(e.kind))) return Promise.resolve();
    const generation = this.generation;
    const changes = events
      .filter((e) => e.worldId === worldId && HELD_KINDS.has(e.kind))
      .map((e) => ({ kind: e.kind, entityId: e.entityId }));
    return this.enqueue(() => this.loadChanged(worldId, changes, generation));
  }

  /** Merges a change the page already saved into the copy and lets the core redo what follows from it. */
  updateWorldSnapshot(patch: Partial<World>): Promise<void> {
    const { world, worldId } = this.state;
    if (!world || !worldId) return Promise.resolve();
    this.set({ ...this.state, world: { ...world, ...patch } });
    return this.applyChanges([{ kind: 'world', action: 'updated', worldId, entityId: worldId }]);
  }

  /** Puts a saved module into the copy at once; the core's list (in its order) follows. */
  upsertModuleSnapshot(module: Module): Promise<void> {
    const { worldId, modules } = this.state;
    if (!worldId || module.worldId !== worldId) return Promise.resolve();
    const at = modules.findIndex((m) => m.id === module.id);
    const read = readModule(module);
    const next = at >= 0 ? modules.map((m, i) => (i === at ? read : m)) : [...modules, read];
    this.set({ ...this.state, modules: next });
    return this.applyChanges([{ kind: 'module', action: 'updated', worldId, entityId: module.id }]);
  }

  reset(): void {
    ++this.generation;
    this.set({ ...EMPTY, revision: this.state.revision + 1 });
  }

  resetError(): void {
    if (this.state.error) this.set({ ...this.state, error: undefined });
  }

  /** Stops listening to the change stream (tests; the shared store listens for the page's life). */
  dispose(): void {
    this.stopListening?.();
    this.stopListening = undefined;
  }

  private listen(): void {
    if (this.stopListening) return;
    const unsubscribe = subscribeCoalesced(
      { worldId: () => this.state.worldId, onReload: (events) => void this.applyChanges(events) },
      this.bus,
    );
    // Events sent while the stream was down are lost for good: after a reconnect, load everything.
    let everOpen = connectionState() === 'open';
    let dropped = false;
    const unwatch = watchConnection(() => {
      const now = connectionState();
      if (now !== 'open') {
        dropped = everOpen;
        return;
      }
      everOpen = true;
      if (dropped) {
        dropped = false;
        void this.refresh();
      }
    });
    this.stopListening = () => {
      unsubscribe();
      unwatch();
    };
  }

  private enqueue(task: () => Promise<void>): Promise<void> {
    const run = this.queue.then(task, task);
    this.queue = run.catch(() => undefined);
    return run;
  }

  private async load(worldId: string, generation: number): Promise<void> {
    try {
      const s = await this.client.loadWorld(worldId);
      if (generation !== this.generation) return;
      this.set({
        worldId,
        world: worldOf(s.world),
        modules: listOf(s.modules).map(readModule),
        relationCount: typeof s.relationCount === 'number' ? s.relationCount : 0,
        derived: s.derived,
        loading: false,
        revision: this.state.revision + 1,
      });
    } catch (error) {
      if (generation !== this.generation) return;
      this.fail(worldId, error);
    }
  }

  private async loadChanged(worldId: string, changes: WorkspaceChange[], generation: number): Promise<void> {
    try {
      const r = await this.client.refresh(worldId, changes);
      if (generation !== this.generation) return;
      this.set({
        ...this.state,
        world: worldOf(r.world),
        modules: r.modules ? listOf(r.modules).map(readModule) : this.state.modules,
        relationCount: typeof r.relationCount === 'number' ? r.relationCount : 0,
        derived: r.derived,
        loading: false,
        error: undefined,
        revision: this.state.revision + 1,
      });
    } catch (error) {
      if (generation !== this.generation) return;
      this.fail(worldId, error);
    }
  }

  private fail(worldId: string, error: unknown): void {
    const code = errorCode(error);
    if (code === 'WORLD_NOT_FOUND') {
      this.set({ ...EMPTY, worldId, error: code, revision: this.state.revision + 1 });
    } else {
      console.error('[WorkspaceStore] load failed:', error);
      this.set({ ...this.state, loading: false, error: code });
    }
  }

  private set(next: WorkspaceState): void {
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}

export const workspaceStore = new WorkspaceStore();
