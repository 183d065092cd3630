import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  DRAFT_RESTORE_NOTICE,
  DRAFT_STATUS_PENDING,
  DRAFT_STATUS_SAVED,
  DRAFT_STATUS_WRITTEN,
  DraftController,
  buildEntryDraftId,
  buildModuleDraftId,
  buildNewEntryDraftId,
  buildNewModuleDraftId,
} from './draftController';
import { MemoryDraftDatabase, TestEditor } from './draftTestSupport';
import type { TestRecord } from './draftTestSupport';
import { EDITOR_DRAFT_KEY_PREFIX, EditorDraftRepository } from './editorDraftRepository';

const RECORD: TestRecord = {
  id: 'entry_1',
  worldId: 'w',
  moduleId: 'm',
  title: '林舟',
  updatedAt: '2026-03-01T10:00:00.000Z',
};

const localCopy = (id: string) => {
  const text = window.localStorage.getItem(EDITOR_DRAFT_KEY_PREFIX + id);
  return text === null ? null : JSON.parse(text);
};

describe('DraftController', () => {
  let database: MemoryDraftDatabase;
  let repository: EditorDraftRepository;
  const editor = () => new TestEditor((e) => new DraftController(e, repository));
  // Listeners left on the window would write into the next test's storage.
  let leaves: (() => Promise<void>)[] = [];
  const attach = (e: TestEditor) => {
    const leave = e.drafts.attach();
    leaves.push(leave);
    return leave;
  };

  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-03-01T12:00:00.000Z'));
    window.localStorage.clear();
    database = new MemoryDraftDatabase();
    repository = new EditorDraftRepository(database);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });
  afterEach(async () => {
    await Promise.all(leaves.map((leave) => leave()));
    leaves = [];
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it('builds the draft ids of both editors', () => {
    expect(buildEntryDraftId('entry_1')).toBe('entry-editor:entry_1');
    expect(buildNewEntryDraftId('w', 'm')).toBe('entry-editor:new:w:m');
    expect(buildModuleDraftId('module_1')).toBe('module-schema-editor:module_1');
    expect(buildNewModuleDraftId('w')).toBe('module-schema-editor:new:w');
  });

  it('writes one draft, 300 ms after the last of ten keystrokes 100 ms apart', async () => {
    const e = editor();
    await e.open(RECORD);
    const put = vi.spyOn(database, 'put');
    for (let i = 1; i <= 10; i++) {
      e.type(RECORD.title + 'x'.repeat(i));
      vi.advanceTimersByTime(100);
    }
    expect(put).not.toHaveBeenCalled();
    expect(localCopy('entry-editor:entry_1')).toBeNull();
    vi.advanceTimersByTime(199);
    expect(put).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(put).toHaveBeenCalledTimes(1);
    await repository.settled();
    const stored = database.records.get('entry-editor:entry_1');
    expect(stored).toMatchObject({
      id: 'entry-editor:entry_1',
      kind: 'entryEditor',
      worldId: 'w',
      targetId: 'entry_1',
      baseUpdatedAt: RECORD.updatedAt,
      payload: { draft: { title: '林舟xxxxxxxxxx' } },
    });
    // Both copies carry the one stamp the editor gave them.
    expect(localCopy('entry-editor:entry_1')).toEqual(stored);
    expect(e.drafts.autosaveSavedAt).toBe(stored?.updatedAt);
  });

  it('drops the draft and reads 已保存 again when every change is undone', async () => {
    const e = editor();
    await e.open(RECORD);
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_SAVED);
    expect(e.drafts.canSave()).toBe(false);
    e.type('白鹭');
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_PENDING);
    expect(e.drafts.canSave()).toBe(true);
    vi.advanceTimersByTime(300);
    await repository.settled();
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_WRITTEN);
    expect(database.records.has('entry-editor:entry_1')).toBe(true);

    e.type(RECORD.title);
    vi.advanceTimersByTime(300);
    await repository.settled();
    expect(database.records.has('entry-editor:entry_1')).toBe(false);
    expect(localCopy('entry-editor:entry_1')).toBeNull();
    expect(e.drafts.autosaveSavedAt).toBeUndefined();
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_SAVED);
  });

  it.each([
    { name: 'older than the record', stamp: '2026-03-01T09:59:59.999Z' },
    { name: 'exactly as old as the record', stamp: RECORD.updatedAt },
  ])('deletes a draft $name and shows the stored record without a notice', async ({ stamp }) => {
    const draft = {
      id: 'entry-editor:entry_1',
      kind: 'entryEditor' as const,
      worldId: 'w',
      targetId: 'entry_1',
      payload: { draft: { worldId: 'w', moduleId: 'm', title: '旧草稿' } },
      updatedAt: stamp,
    };
    database.records.set(draft.id, draft);
    window.localStorage.setItem(EDITOR_DRAFT_KEY_PREFIX + draft.id, JSON.stringify(draft));
    const e = editor();
    expect(await e.open(RECORD)).toBe(false);
    expect(e.current?.title).toBe('林舟');
    expect(database.records.has(draft.id)).toBe(false);
    expect(localCopy(draft.id)).toBeNull();
    expect(e.drafts.takeRestoreNotice()).toBeNull();
  });

  it('restores a newer draft, announces it once, and reads 正在保存本地草稿 until the next write', async () => {
    const first = editor();
    await first.open(RECORD);
    first.type('未存的标题');
    vi.advanceTimersByTime(300);
    await repository.settled();

    vi.advanceTimersByTime(60_000);
    const again = editor();
    expect(await again.open(RECORD)).toBe(true);
    expect(again.current?.title).toBe('未存的标题');
    expect(again.drafts.autosaveRestoredAt).toBe(first.drafts.autosaveSavedAt);
    expect(again.drafts.takeRestoreNotice()).toEqual(DRAFT_RESTORE_NOTICE);
    expect(DRAFT_RESTORE_NOTICE).toEqual({
      message: '已恢复草稿',
      description: '已自动恢复上次未保存的本地草稿。保存后会清理该草稿。',
      duration: 3.6,
    });
    expect(again.drafts.takeRestoreNotice()).toBeNull();
    expect(again.drafts.statusText()).toBe(DRAFT_STATUS_PENDING);
    again.type('未存的标题！');
    vi.advanceTimersByTime(300);
    expect(again.drafts.statusText()).toBe(DRAFT_STATUS_WRITTEN);

    // Opening another record forgets the restore, so its notice cannot show there.
    await again.open({ ...RECORD, id: 'entry_2' });
    expect(again.drafts.autosaveRestoredAt).toBeUndefined();
    expect(again.drafts.takeRestoreNotice()).toBeNull();
  });

  it('keeps one new-entry draft per module: the same module restores it, another does not', async () => {
    const e = editor();
    await e.startNew('w', 'm');
    const leave = attach(e);
    e.type('新角色');
    await leave();
    expect(localCopy('entry-editor:new:w:m')).toMatchObject({ targetId: 'new:m', payload: { draft: { title: '新角色' } } });

    expect(await e.startNew('w', 'm2')).toBe(false);
    expect(e.current?.title).toBe('');
    expect(await e.startNew('w', 'm')).toBe(true);
    expect(e.current?.title).toBe('新角色');
  });

  it('leaves a draft of another world or module untouched and unrestored', async () => {
    database.records.set('entry-editor:entry_1', {
      id: 'entry-editor:entry_1',
      kind: 'entryEditor',
      worldId: 'w',
      targetId: 'entry_1',
      payload: { draft: { worldId: 'w', moduleId: 'other', title: '别处' } },
      updatedAt: '2026-03-02T00:00:00.000Z',
    });
    const e = editor();
    expect(await e.open(RECORD)).toBe(false);
    expect(e.current?.title).toBe('林舟');
    expect(database.records.has('entry-editor:entry_1')).toBe(true);
  });

  it('saving flushes first, then writes, then deletes the draft under the id it started with', async () => {
    const e = editor();
    await e.startNew('w', 'm');
    e.type('新角色');
    const order: string[] = [];
    const saved = await e.drafts.save(async () => {
      order.push(`record written; local copy ${localCopy('entry-editor:new:w:m') ? 'present' : 'missing'}`);
      return 'entry_9';
    });
    order.push(...database.log);
    expect(saved).toBe('entry_9');
    expect(order).toEqual([
      'record written; local copy present',
      expect.stringMatching(/^put entry-editor:new:w:m /),
      'delete entry-editor:new:w:m',
    ]);
    expect(database.records.size).toBe(0);
    expect(localCopy('entry-editor:new:w:m')).toBeNull();

    // The saved entry is then loaded under its own id and has no draft.
    expect(await e.open({ ...RECORD, id: 'entry_9', title: '新角色', updatedAt: new Date().toISOString() })).toBe(false);
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_SAVED);
  });

  it('a failed save keeps the draft it wrote just before', async () => {
    const e = editor();
    await e.open(RECORD);
    e.type('改了');
    await expect(e.drafts.save(() => Promise.reject(new Error('ENTRY_SAVE_FAILED')))).rejects.toThrow('ENTRY_SAVE_FAILED');
    await repository.settled();
    expect(database.records.get('entry-editor:entry_1')?.payload).toEqual({ draft: { worldId: 'w', moduleId: 'm', title: '改了' } });
    expect(localCopy('entry-editor:entry_1')).not.toBeNull();
  });

  it('deleting the record deletes its draft first', async () => {
    const e = editor();
    await e.open(RECORD);
    e.type('改了');
    vi.advanceTimersByTime(300);
    await e.drafts.remove(async () => {
      database.log.push('record deleted');
    });
    expect(database.log.slice(-2)).toEqual(['delete entry-editor:entry_1', 'record deleted']);
    expect(localCopy('entry-editor:entry_1')).toBeNull();
  });

  it.each([
    { name: 'page-hide', fire: () => window.dispatchEvent(new Event('pagehide')) },
    {
      name: 'the window turning hidden',
      fire: () => {
        vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
        document.dispatchEvent(new Event('visibilitychange'));
      },
    },
  ])('writes the local copy at once on $name, before the 300 ms', async ({ fire }) => {
    const e = editor();
    await e.open(RECORD);
    const leave = attach(e);
    const put = vi.spyOn(database, 'put');
    e.type('马上写');
    vi.advanceTimersByTime(50);
    fire();
    // Synchronously, inside the handler: the copy is there before any request is answered.
    expect(localCopy('entry-editor:entry_1')?.payload).toEqual({ draft: { worldId: 'w', moduleId: 'm', title: '马上写' } });
    expect(put).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(1000);
    expect(put).toHaveBeenCalledTimes(1); // the pending timer was cancelled
    await leave();
  });

  it('a visibility change to visible writes nothing', async () => {
    const e = editor();
    await e.open(RECORD);
    attach(e);
    e.type('改了');
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('visible');
    document.dispatchEvent(new Event('visibilitychange'));
    expect(localCopy('entry-editor:entry_1')).toBeNull();
  });

  it('leaving writes the draft and removes the listeners', async () => {
    const e = editor();
    await e.open(RECORD);
    const leave = attach(e);
    e.type('离开前');
    await leave();
    expect(localCopy('entry-editor:entry_1')?.payload.draft.title).toBe('离开前');
    e.type('离开后');
    window.dispatchEvent(new Event('pagehide'));
    expect(localCopy('entry-editor:entry_1')?.payload.draft.title).toBe('离开前');
  });

  it('opening another record drops a pending autosave without writing it', async () => {
    const e = editor();
    await e.open(RECORD);
    e.type('半截');
    await e.open({ ...RECORD, id: 'entry_2' });
    vi.advanceTimersByTime(1000);
    await repository.settled();
    expect(database.log).toEqual([]);
    expect(localCopy('entry-editor:entry_1')).toBeNull();
  });

  it('works from the local copy while the database is unavailable', async () => {
    database.unavailable = true;
    const e = editor();
    await e.open(RECORD);
    e.type('离线写的');
    vi.advanceTimersByTime(300);
    await repository.settled();
    expect(e.drafts.statusText()).toBe(DRAFT_STATUS_WRITTEN);
    expect(database.records.size).toBe(0);

    vi.advanceTimersByTime(1000);
    const again = editor();
    expect(await again.open(RECORD)).toBe(true);
    expect(again.current?.title).toBe('离线写的');
  });

  it('restores the last edits of a closing window even when an older draft reached the database', async () => {
    const e = editor();
    await e.open(RECORD);
    attach(e);
    e.type('第一版');
    vi.advanceTimersByTime(300);
    await repository.settled();
    // The window closes: the copy is written, the request never lands.
    database.unavailable = true;
    vi.advanceTimersByTime(5000);
    e.type('最后一版');
    window.dispatchEvent(new Event('pagehide'));
    await repository.settled();
    database.unavailable = false;

    const again = editor();
    expect(await again.open(RECORD)).toBe(true);
    expect(again.current?.title).toBe('最后一版');
  });
});
