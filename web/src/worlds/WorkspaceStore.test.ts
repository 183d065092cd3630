// The workspace store: one load of the open world (world, modules, derived data, never entries or
// relations), bursts of change events coalesced into one partial reload of which it keeps the world,
// the modules and the derived data, and the failure states.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RpcError } from '../api/transport';
import type { WorldChangeEvent } from '../api/types';
import type { Module, World } from '../store/records';
import { WorldChangeBus } from '../store/worldChangeBus';
import type { Entry } from '../store/records';
import type { WorkspaceChange, WorkspaceDerived, WorkspaceRefresh, WorkspaceSnapshot } from './types';
import { WorkspaceStore, type WorkspaceClient } from './WorkspaceStore';
import { workspaceView } from './workspaceView';

const world = { id: 'w1', name: '工作区', description: '', tags: [], featureSettings: {} } as unknown as World;
const module = (id: string, name: string): Module =>
  ({ id, worldId: 'w1', name, description: '', fields: [], sortOrder: 1000 }) as unknown as Module;
const derived = (entryCount: number): WorkspaceDerived => ({
  features: {},
  visibleModuleIds: ['m1'],
  entryCount,
  moduleCount: 1,
  relationCount: 0,
  recentEntryIds: [],
  stats: [],
  moduleSummaries: [],
  hasCharacterEntry: entryCount > 0,
});

function snapshot(entryCount: number, relationCount = 0): WorkspaceSnapshot {
  return { world, modules: [module('m1', '人物'), module('m_law', '法律')], relationCount, derived: derived(entryCount) };
}

/** The core's partial reload: what the store keeps, beside the named records it leaves alone. */
function refreshed(entryCount: number, part: Partial<WorkspaceRefresh> = {}): WorkspaceRefresh {
  return {
    world,
    entries: [{ entry: { id: 'entry_b' } as Entry, index: 0 }],
    removedEntryIds: [],
    relationScopes: [],
    relations: [],
    relationCount: 1,
    derived: derived(entryCount),
    fingerprints: { entries: 0, relations: 0 },
    ...part,
  };
}

class FakeCore implements WorkspaceClient {
  loads: string[] = [];
  refreshes: WorkspaceChange[][] = [];
  nextLoad: Promise<WorkspaceSnapshot> | WorkspaceSnapshot | Error = snapshot(0);
  nextRefresh: Promise<WorkspaceRefresh> | WorkspaceRefresh | Error = refreshed(0);

  async loadWorld(worldId: string) {
    this.loads.push(worldId);
    if (this.nextLoad instanceof Error) throw this.nextLoad;
    return this.nextLoad;
  }
  async refresh(_worldId: string, changes: WorkspaceChange[]) {
    this.refreshes.push(changes);
    if (this.nextRefresh instanceof Error) throw this.nextRefresh;
    return this.nextRefresh;
  }
}

const event = (kind: WorldChangeEvent['kind'], entityId?: string, worldId = 'w1'): WorldChangeEvent => ({
  kind,
  action: 'updated',
  worldId,
  entityId,
});

describe('workspace store', () => {
  let core: FakeCore;
  let bus: WorldChangeBus;
  let store: WorkspaceStore;

  beforeEach(async () => {
    vi.useFakeTimers();
    core = new FakeCore();
    bus = new WorldChangeBus();
    store = new WorkspaceStore(core, bus);
    core.nextLoad = snapshot(3, 1);
    await store.loadWorld('w1');
  });

  afterEach(() => {
    store.dispose();
    vi.useRealTimers();
  });

  it('loads the world once and shows only the visible modules', () => {
    const s = store.getState();
    expect(core.loads).toEqual(['w1']);
    expect(s.loading).toBe(false);
    expect(s.relationCount).toBe(1);
    expect(s.derived?.entryCount).toBe(3);
    expect(s).not.toHaveProperty('entries');
    expect(workspaceView(s).visibleModules.map((m) => m.id)).toEqual(['m1']);
  });

  it('reloads once per burst, 80 ms after its first event, only what its own world’s events name', async () => {
    core.nextRefresh = refreshed(4);
    const before = store.getState().revision;
    bus.emit(event('entry', 'entry_b'));
    bus.emit(event('entry', 'entry_x', 'w2'));
    await vi.advanceTimersByTimeAsync(40);
    bus.emit(event('relation', 'rel_1'));
    expect(core.refreshes).toEqual([]);
    await vi.advanceTimersByTimeAsync(40);
    expect(core.refreshes).toEqual([
      [
        { kind: 'entry', entityId: 'entry_b' },
        { kind: 'relation', entityId: 'rel_1' },
      ],
    ]);
    expect(core.loads).toEqual(['w1']);
    const s = store.getState();
    expect(s.derived?.entryCount).toBe(4);
    expect(s.revision).toBeGreaterThan(before);
    // The named records the reload brings are not kept: pages ask the core for theirs.
    expect(s).not.toHaveProperty('entries');
    expect(s.modules.map((m) => m.id)).toEqual(['m1', 'm_law']);

    bus.emit(event('entry', 'entry_x', 'w2'));
    await vi.advanceTimersByTimeAsync(80);
    expect(core.refreshes).toHaveLength(1);
  });

  it('reads worlds and modules stored without their lists as having empty ones', async () => {
    const oddWorld = { id: 'w2', name: 7 } as unknown as World;
    const odd = { id: 'm1', worldId: 'w2', name: '人物', sortOrder: 1000 } as unknown as Module;
    core.nextLoad = { ...snapshot(1), world: oddWorld, modules: [odd] };
    await store.loadWorld('w2');
    const s = store.getState();
    expect(s.world).toMatchObject({ id: 'w2', name: '', description: '', tags: [], featureSettings: {} });
    expect(s.modules[0]).toMatchObject({ id: 'm1', name: '人物', description: '', fields: [] });

    core.nextRefresh = refreshed(1, { world: oddWorld, modules: [{ id: 'm2', worldId: 'w2', name: 3 } as unknown as Module] });
    bus.emit(event('module', 'm2', 'w2'));
    await vi.advanceTimersByTimeAsync(80);
    expect(store.getState().modules).toEqual([expect.objectContaining({ id: 'm2', name: '', fields: [] })]);
    expect(store.getState().world).toMatchObject({ id: 'w2', name: '' });
  });

  it('reloads for an event that names nothing, and ignores trees and annotations', async () => {
    await store.applyChanges([event('tree'), event('annotation', 'annotation_1')]);
    expect(core.refreshes).toEqual([]);
    await store.applyChanges([event('entry')]);
    expect(core.refreshes).toEqual([[{ kind: 'entry', entityId: undefined }]]);
    expect(core.loads).toEqual(['w1']);
  });

  it('takes in a module the page saved at once, then the core’s list', async () => {
    let answer: (r: WorkspaceRefresh) => void = () => undefined;
    core.nextRefresh = new Promise((resolve) => (answer = resolve));
    const saved = module('m_new', '星港');
    const done = store.upsertModuleSnapshot(saved);
    expect(store.getState().modules.map((m) => m.id)).toEqual(['m1', 'm_law', 'm_new']);
    answer(refreshed(3, { modules: [saved, module('m1', '人物')] }));
    await done;
    expect(store.getState().modules.map((m) => m.id)).toEqual(['m_new', 'm1']);
  });

  it('clears everything when the world is gone', async () => {
    core.nextRefresh = new RpcError('WORLD_NOT_FOUND', 'World w1 not found.', 404);
    await store.applyChanges([event('world', 'w1')]);
    const s = store.getState();
    expect(s.error).toBe('WORLD_NOT_FOUND');
    expect(s.world).toBeUndefined();
    expect(s.modules).toEqual([]);
  });

  it('keeps what it has and reports a failed reload', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    core.nextRefresh = new RpcError('INTERNAL', 'disk', 500);
    await store.applyChanges([event('entry', 'entry_a')]);
    expect(store.getState().error).toBe('WORKSPACE_LOAD_FAILED');
    expect(store.getState().derived?.entryCount).toBe(3);
    expect(store.getState().modules).toHaveLength(2);
  });

  it('keeps the open world when it is opened again', async () => {
    await store.loadWorld('w1');
    expect(core.loads).toEqual(['w1']);
    await store.loadWorld('w2');
    expect(core.loads).toEqual(['w1', 'w2']);
  });

  it('discards a load of a world that was left before it answered', async () => {
    let answer: (s: WorkspaceSnapshot) => void = () => undefined;
    core.nextLoad = new Promise((resolve) => (answer = resolve));
    const slow = store.loadWorld('w2');
    store.reset();
    answer(snapshot(1));
    await slow;
    expect(store.getState().world).toBeUndefined();
  });
});
