// The workspace store: one load, bursts of change events coalesced into one partial reload that
// places what the events name, a whole reload when the fingerprints disagree or an event names
// nothing, and the failure states.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RpcError } from '../api/transport';
import type { WorldChangeEvent } from '../api/types';
import type { Entry, Module, Relation, World } from '../store/records';
import { WorldChangeBus } from '../store/worldChangeBus';
import { entryFingerprint, relationFingerprint } from './fingerprint';
import type { WorkspaceChange, WorkspaceDerived, WorkspaceRefresh, WorkspaceSnapshot } from './types';
import { WorkspaceStore, type WorkspaceClient } from './WorkspaceStore';
import { workspaceView } from './workspaceView';

const world = { id: 'w1', name: '工作区', description: '', tags: [], featureSettings: {} } as unknown as World;
const entry = (id: string, moduleId = 'm1', updatedAt = '2026-03-01T10:00:00.000Z'): Entry =>
  ({
    id, worldId: 'w1', moduleId, title: id, summary: '', notes: '', tags: [], fieldValues: {},
    createdAt: updatedAt, updatedAt, sortOrder: 1000,
  }) as Entry;
const relation = (id: string, from: string, to: string): Relation =>
  ({ id, worldId: 'w1', fromEntryId: from, toEntryId: to, relationType: '相识' }) as Relation;
const derived = (entryCount: number): WorkspaceDerived => ({
  features: {},
  visibleModuleIds: ['m1'],
  entryCount,
  moduleCount: 1,
  relationCount: 0,
  recentEntryIds: [],
  stats: [],
  moduleSummaries: [],
});

function snapshot(entries: Entry[], relations: Relation[] = []): WorkspaceSnapshot {
  return {
    world,
    modules: [],
    entries,
    relations,
    relationCount: relations.length,
    derived: derived(entries.length),
    fingerprints: { entries: entryFingerprint(entries), relations: relationFingerprint(relations) },
  };
}

/** The core's answer for a copy that should end up holding `after`. */
function refreshTo(after: Entry[], afterRelations: Relation[], part: Partial<WorkspaceRefresh>): WorkspaceRefresh {
  return {
    world,
    entries: [],
    removedEntryIds: [],
    relationScopes: [],
    relations: [],
    relationCount: afterRelations.length,
    derived: derived(after.length),
    fingerprints: { entries: entryFingerprint(after), relations: relationFingerprint(afterRelations) },
    ...part,
  };
}

class FakeCore implements WorkspaceClient {
  loads: string[] = [];
  refreshes: WorkspaceChange[][] = [];
  nextLoad: Promise<WorkspaceSnapshot> | WorkspaceSnapshot = snapshot([]);
  nextRefresh: WorkspaceRefresh | Error = refreshTo([], [], {});

  async loadWorld(worldId: string) {
    this.loads.push(worldId);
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
  const a = entry('entry_a', 'm1', '2026-03-01T10:00:03.000Z');
  const b = entry('entry_b', 'm1', '2026-03-01T10:00:02.000Z');
  const c = entry('entry_c', 'm_law', '2026-03-01T10:00:01.000Z');

  beforeEach(async () => {
    vi.useFakeTimers();
    core = new FakeCore();
    bus = new WorldChangeBus();
    store = new WorkspaceStore(core, bus);
    core.nextLoad = snapshot([a, b, c], [relation('rel_1', 'entry_a', 'entry_b')]);
    await store.loadWorld('w1');
  });

  afterEach(() => {
    store.dispose();
    vi.useRealTimers();
  });

  it('loads the whole world once and shows only the visible modules’ entries', () => {
    const s = store.getState();
    expect(core.loads).toEqual(['w1']);
    expect(s.loading).toBe(false);
    expect(s.entries.map((e) => e.id)).toEqual(['entry_a', 'entry_b', 'entry_c']);
    expect(workspaceView(s).visibleEntries.map((e) => e.id)).toEqual(['entry_a', 'entry_b']);
  });

  it('reloads once per burst, 80 ms after its first event, only what the events name', async () => {
    const updated = { ...b, updatedAt: '2026-03-01T10:00:09.000Z' };
    core.nextRefresh = refreshTo([updated, a, c], [relation('rel_1', 'entry_a', 'entry_b')], {
      entries: [{ entry: updated, index: 0 }],
      relationScopes: ['entry_b'],
      relations: [{ relation: relation('rel_1', 'entry_a', 'entry_b'), index: 0 }],
    });
    bus.emit(event('entry', 'entry_b'));
    bus.emit(event('entry', 'entry_x', 'w2'));
    await vi.advanceTimersByTimeAsync(40);
    bus.emit(event('entry', 'entry_b'));
    expect(core.refreshes).toEqual([]);
    await vi.advanceTimersByTimeAsync(40);
    expect(core.refreshes).toEqual([
      [
        { kind: 'entry', entityId: 'entry_b' },
        { kind: 'entry', entityId: 'entry_b' },
      ],
    ]);
    expect(core.loads).toEqual(['w1']);
    expect(store.getState().entries.map((e) => e.id)).toEqual(['entry_b', 'entry_a', 'entry_c']);
    expect(store.getState().entries[0]).toBe(updated);
  });

  it('reads worlds, modules and entries stored without their lists as having empty ones', async () => {
    const odd = { id: 'entry_o', worldId: 'w1', moduleId: 'm1', updatedAt: '2026-03-01T10:00:05.000Z', sortOrder: 1000 } as Entry;
    const oddWorld = { id: 'w2', name: 7 } as unknown as World;
    const module = { id: 'm1', worldId: 'w2', name: '人物', sortOrder: 1000 } as unknown as Module;
    core.nextLoad = { ...snapshot([odd]), world: oddWorld, modules: [module] };
    await store.loadWorld('w2');
    const s = store.getState();
    expect(s.world).toMatchObject({ id: 'w2', name: '', description: '', tags: [], featureSettings: {} });
    expect(s.modules[0]).toMatchObject({ id: 'm1', name: '人物', description: '', fields: [] });
    expect(s.entries[0]).toMatchObject({ id: 'entry_o', title: '', summary: '', tags: [], fieldValues: {} });

    const updated = { ...odd, tags: null, updatedAt: '2026-03-01T10:00:06.000Z' } as unknown as Entry;
    core.nextRefresh = refreshTo([updated], [], { world: oddWorld, entries: [{ entry: updated, index: 0 }] });
    bus.emit(event('entry', 'entry_o', 'w2'));
    await vi.advanceTimersByTimeAsync(80);
    expect(store.getState().entries[0]).toMatchObject({ id: 'entry_o', updatedAt: '2026-03-01T10:00:06.000Z', tags: [] });
  });

  it('drops removed entries and the relations around a named record', async () => {
    const after = [a, c];
    core.nextRefresh = refreshTo(after, [], { removedEntryIds: ['entry_b'], relationScopes: ['entry_b'] });
    await store.applyChanges([event('entry', 'entry_b')]);
    expect(store.getState().entries).toEqual(after);
    expect(store.getState().relations).toEqual([]);
    expect(core.loads).toEqual(['w1']);
  });

  it('loads the whole world when the fingerprints show a change the events did not name', async () => {
    const tagged = [a, { ...b, tags: ['主线'], updatedAt: '2026-03-01T10:00:05.000Z' }, c];
    core.nextRefresh = refreshTo(tagged, [relation('rel_1', 'entry_a', 'entry_b')], {
      entries: [{ entry: a, index: 0 }],
    });
    core.nextLoad = snapshot(tagged, [relation('rel_1', 'entry_a', 'entry_b')]);
    await store.applyChanges([event('entry', 'entry_a')]);
    expect(core.loads).toEqual(['w1', 'w1']);
    expect(store.getState().entries[1].tags).toEqual(['主线']);
  });

  it('loads the whole world for an entry event that names nothing, and ignores trees', async () => {
    await store.applyChanges([event('tree'), event('annotation', 'annotation_1')]);
    expect(core.refreshes).toEqual([]);
    expect(core.loads).toEqual(['w1']);
    await store.applyChanges([event('entry')]);
    expect(core.loads).toEqual(['w1', 'w1']);
  });

  it('clears everything when the world is gone', async () => {
    core.nextRefresh = new RpcError('WORLD_NOT_FOUND', 'World w1 not found.', 404);
    await store.applyChanges([event('world', 'w1')]);
    const s = store.getState();
    expect(s.error).toBe('WORLD_NOT_FOUND');
    expect(s.world).toBeUndefined();
    expect(s.entries).toEqual([]);
  });

  it('keeps what it has and reports a failed reload', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    core.nextRefresh = new RpcError('INTERNAL', 'disk', 500);
    await store.applyChanges([event('entry', 'entry_a')]);
    expect(store.getState().error).toBe('WORKSPACE_LOAD_FAILED');
    expect(store.getState().entries).toHaveLength(3);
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
    answer(snapshot([a]));
    await slow;
    expect(store.getState().world).toBeUndefined();
  });
});
