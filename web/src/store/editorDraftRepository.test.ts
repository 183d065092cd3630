import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { EditorDraft } from '../api/types';
import { MemoryDraftDatabase } from './draftTestSupport';
import {
  EDITOR_DRAFT_KEY_PREFIX,
  EditorDraftRepository,
  KEEPALIVE_BODY_LIMIT,
  serverDraftDatabase,
} from './editorDraftRepository';
import { LocalPreferences } from './localPreferences';

const draft = (updatedAt: string, title = '标题'): EditorDraft => ({
  id: 'entry-editor:entry_1',
  kind: 'entryEditor',
  worldId: 'w',
  targetId: 'entry_1',
  payload: { draft: { title } },
  updatedAt,
});

const T1 = '2026-03-01T10:00:00.000Z';
const T2 = '2026-03-01T10:00:05.000Z';

describe('EditorDraftRepository', () => {
  let database: MemoryDraftDatabase;
  beforeEach(() => {
    window.localStorage.clear();
    database = new MemoryDraftDatabase();
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(() => vi.restoreAllMocks());

  it.each([
    { name: 'only the database has it', stored: draft(T1, 'db'), local: null, want: 'db' },
    { name: 'only the local copy has it', stored: null, local: draft(T1, 'local'), want: 'local' },
    { name: 'the local copy is newer', stored: draft(T1, 'db'), local: draft(T2, 'local'), want: 'local' },
    { name: 'the database is newer', stored: draft(T2, 'db'), local: draft(T1, 'local'), want: 'db' },
    { name: 'a tie goes to the database', stored: draft(T1, 'db'), local: draft(T1, 'local'), want: 'db' },
    { name: 'neither has it', stored: null, local: null, want: null },
  ])('reads the newer copy when $name', async ({ stored, local, want }) => {
    if (stored) database.records.set(stored.id, stored);
    if (local) window.localStorage.setItem(EDITOR_DRAFT_KEY_PREFIX + local.id, JSON.stringify(local));
    const got = await new EditorDraftRepository(database).getById('entry-editor:entry_1');
    expect(got === null ? null : (got.payload as { draft: { title: string } }).draft.title).toBe(want);
  });

  it.each([
    { name: 'text that is not JSON', text: '{"id": "entry-editor:entry_1", ' },
    { name: 'JSON that is not a draft', text: '[1, 2]' },
    { name: 'a draft without a stamp', text: '{"id": "entry-editor:entry_1"}' },
  ])('treats a local copy holding $name as absent', async ({ text }) => {
    window.localStorage.setItem(EDITOR_DRAFT_KEY_PREFIX + 'entry-editor:entry_1', text);
    const repository = new EditorDraftRepository(database);
    expect(repository.readLocalCache('entry-editor:entry_1')).toBeNull();
    expect(await repository.getById('entry-editor:entry_1')).toBeNull();
  });

  it('falls back to the local copy when the database read fails', async () => {
    database.unavailable = true;
    window.localStorage.setItem(EDITOR_DRAFT_KEY_PREFIX + 'entry-editor:entry_1', JSON.stringify(draft(T1, 'local')));
    const got = await new EditorDraftRepository(database).getById('entry-editor:entry_1');
    expect(got?.updatedAt).toBe(T1);
    expect(console.warn).toHaveBeenCalled();
  });

  it('stamps strictly increasing times and gives both copies the same one', async () => {
    const fixed = new Date(T1);
    const repository = new EditorDraftRepository(database, new LocalPreferences(), () => fixed);
    const { updatedAt: _ignored, ...fields } = draft(T1);
    const first = repository.upsert(fields);
    const second = repository.upsert({ ...fields, payload: { draft: { title: '第二次' } } });
    expect(first).toBe(T1);
    expect(second).toBe('2026-03-01T10:00:00.001Z');
    await repository.settled();
    expect(database.records.get(fields.id)?.updatedAt).toBe(second);
    expect(repository.readLocalCache(fields.id)?.updatedAt).toBe(second);
  });

  it('a delete waits for the write still under way, so the write cannot bring the draft back', async () => {
    const repository = new EditorDraftRepository(database);
    const { updatedAt: _ignored, ...fields } = draft(T1);
    database.hold();
    repository.upsert(fields);
    const deleting = repository.delete(fields.id);
    expect(repository.readLocalCache(fields.id)).toBeNull();
    database.release();
    await deleting;
    expect(database.log.map((l) => l.split(' ')[0])).toEqual(['put', 'delete']);
    expect(database.records.has(fields.id)).toBe(false);
  });

  it('never rejects: failed writes and deletes are logged, an empty id does nothing', async () => {
    database.unavailable = true;
    const repository = new EditorDraftRepository(database);
    const { updatedAt: _ignored, ...fields } = draft(T1);
    expect(typeof repository.upsert(fields)).toBe('string');
    await expect(repository.delete(fields.id)).resolves.toBeUndefined();
    await repository.settled();
    expect(console.warn).toHaveBeenCalledTimes(2);
    await repository.delete('');
    expect(database.log.map((l) => l.split(' ')[0])).toEqual(['put', 'delete']);
  });
});

describe('serverDraftDatabase', () => {
  afterEach(() => vi.unstubAllGlobals());

  const answer = (result: unknown) =>
    vi.fn(async () => new Response(JSON.stringify({ result }), { status: 200, headers: { 'Content-Type': 'application/json' } }));

  it.each([
    { name: 'a small draft', size: 100, keepalive: true },
    { name: 'a draft over the keepalive budget', size: KEEPALIVE_BODY_LIMIT, keepalive: undefined },
  ])('sends $name with keepalive only when the body fits', async ({ size, keepalive }) => {
    const fetch = answer(T1);
    vi.stubGlobal('fetch', fetch);
    await serverDraftDatabase.put({ ...draft(T1), payload: { draft: { title: 'x'.repeat(size) } } });
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/rpc/editorDraftRepository.upsert');
    expect(init.keepalive).toBe(keepalive);
    expect(JSON.parse(String(init.body)).draft.updatedAt).toBe(T1);
  });

  it('deletes with keepalive', async () => {
    const fetch = answer(true);
    vi.stubGlobal('fetch', fetch);
    await serverDraftDatabase.remove('entry-editor:entry_1');
    const [url, init] = fetch.mock.calls[0] as unknown as [string, RequestInit];
    expect(url).toBe('/rpc/editorDraftRepository.delete');
    expect(init.keepalive).toBe(true);
  });
});
