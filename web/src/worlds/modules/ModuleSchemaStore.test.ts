import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RpcError } from '../../api/transport';
import { DRAFT_STATUS_PENDING, DRAFT_STATUS_SAVED, DRAFT_STATUS_WRITTEN } from '../../store/draftController';
import { MemoryDraftDatabase } from '../../store/draftTestSupport';
import { EditorDraftRepository } from '../../store/editorDraftRepository';
import type { Module } from '../../store/records';
import { patchModule } from './fieldPatches';
import { ModuleSchemaStore, type ModuleSchemaClient } from './ModuleSchemaStore';
import type { ModuleDraft, ModuleDraftAnswer, ModuleDraftEdit, ModuleEditorView } from './types';

const STORED: Module = {
  id: 'm1', worldId: 'w1', name: '人物', description: '', colorTone: 'character', isSystem: false, sortOrder: 1000,
  fields: [], createdAt: '2026-03-01T10:00:00.000Z', updatedAt: '2026-03-01T10:00:00.000Z',
};

const draftOf = (m: Module): ModuleDraft => ({
  worldId: m.worldId, name: m.name, description: m.description, colorTone: m.colorTone, icon: '', isSystem: m.isSystem,
  fields: m.fields, capabilities: {},
});

const viewOf = (dirty: boolean): ModuleEditorView => ({ dirty, problems: [], fields: [], preview: [] });

/**
 * A core that appends each edit's operation to the draft's description, answers the dirty flag as
 * "the name or description differs from the stored module", and can hold its answers.
 */
class ScriptedCore implements ModuleSchemaClient {
  readonly calls: string[] = [];
  /** Operations the core asks about before it applies them. */
  asks = new Set<string>();
  private held: (() => void)[] | undefined;
  saveError: unknown;
  removeError: unknown;

  hold(): void {
    this.held = [];
  }
  release(): void {
    const waiting = this.held ?? [];
    this.held = undefined;
    for (const go of waiting) go();
  }

  async loadForEdit(worldId: string, moduleId: string) {
    this.calls.push(`load ${worldId} ${moduleId}`);
    return { module: STORED, draft: draftOf(STORED), entryCount: 2, worldModules: [] };
  }

  async edit(_w: string, _m: string, draft: ModuleDraft, edit: ModuleDraftEdit, confirmed: boolean): Promise<ModuleDraftAnswer> {
    this.calls.push(`edit ${edit.op}${confirmed ? ' confirmed' : ''}`);
    if (this.held) await new Promise<void>((go) => this.held!.push(go));
    if (this.asks.has(edit.op) && !confirmed) return { draft, view: this.dirty(draft), confirm: `${edit.op}?` };
    if (edit.op === 'applyTemplate') return { draft, view: this.dirty(draft), refused: { title: '暂不能套用模板', text: '…' } };
    const next = { ...draft, description: `${draft.description}${edit.op};` };
    return { draft: next, view: this.dirty(next), notice: { title: 'ok', text: edit.op } };
  }

  async view(_m: string, draft: ModuleDraft) {
    this.calls.push('view');
    return this.dirty(draft);
  }

  async save(_w: string, _m: string, draft: ModuleDraft) {
    this.calls.push(`save ${draft.name}`);
    if (this.saveError) throw this.saveError;
    return { module: { ...STORED, name: draft.name }, created: false, prunedEntryIds: [] };
  }

  async remove(moduleId: string) {
    this.calls.push(`delete ${moduleId}`);
    if (this.removeError) throw this.removeError;
  }

  private dirty(d: ModuleDraft): ModuleEditorView {
    return viewOf(d.name !== STORED.name || d.description !== STORED.description);
  }
}

describe('ModuleSchemaStore', () => {
  let core: ScriptedCore;
  let database: MemoryDraftDatabase;
  let answers: boolean[];
  let questions: string[];
  let store: ModuleSchemaStore;

  beforeEach(() => {
    window.localStorage.clear();
    core = new ScriptedCore();
    database = new MemoryDraftDatabase();
    answers = [];
    questions = [];
    store = new ModuleSchemaStore(core, new EditorDraftRepository(database), (q) => {
      questions.push(q);
      return answers.shift() ?? false;
    }, 0);
  });

  afterEach(() => {
    vi.useRealTimers();
    store.dispose();
  });

  const settle = () => new Promise((r) => setTimeout(r, 5));

  it('sends edits one after another, each on the draft the one before produced', async () => {
    await store.load('w1', 'm1');
    const a = store.edit({ op: 'moveFieldUp', fieldId: 'f' });
    const b = store.edit({ op: 'moveFieldDown', fieldId: 'f' });
    expect((await a).kind).toBe('applied');
    expect((await b).kind).toBe('applied');
    expect(store.getState().draft?.description).toBe('moveFieldUp;moveFieldDown;');
    expect(store.isDirty()).toBe(true);
  });

  it('lays a change typed while an edit is with the core over the answer', async () => {
    await store.load('w1', 'm1');
    core.hold();
    const pending = store.edit({ op: 'duplicateField', fieldId: 'f' });
    await settle();
    store.patch(patchModule({ name: '角色' }));
    core.release();
    await pending;
    expect(store.getState().draft).toMatchObject({ name: '角色', description: 'duplicateField;' });
    expect(store.getState().viewPending).toBe(true);
    await settle();
    expect(store.getState().viewPending).toBe(false);
  });

  it('asks when the core asks, and sends the edit again only when the user agrees', async () => {
    await store.load('w1', 'm1');
    core.asks.add('removeOptions');
    const edit: ModuleDraftEdit = { op: 'removeOptions', fieldId: 'f', options: ['B'] };

    answers.push(false);
    expect(await store.edit(edit)).toEqual({ kind: 'cancelled' });
    expect(store.getState().draft?.description).toBe('');

    answers.push(true);
    expect((await store.edit(edit)).kind).toBe('applied');
    expect(questions).toEqual(['removeOptions?', 'removeOptions?']);
    expect(core.calls.filter((c) => c.startsWith('edit'))).toEqual([
      'edit removeOptions', 'edit removeOptions', 'edit removeOptions confirmed',
    ]);
    expect(store.getState().draft?.description).toBe('removeOptions;');
  });

  it('passes a refusal on and keeps the draft', async () => {
    await store.load('w1', 'm1');
    const outcome = await store.edit({ op: 'applyTemplate', templateId: 'race' });
    expect(outcome).toEqual({ kind: 'refused', message: { title: '暂不能套用模板', text: '…' } });
    expect(store.getState().draft).toEqual(draftOf(STORED));
  });

  it('counts as dirty while a change waits for the core, and autosaves or drops the draft by its answer', async () => {
    await store.load('w1', 'm1');
    vi.useFakeTimers();
    expect(store.drafts.statusText()).toBe(DRAFT_STATUS_SAVED);
    store.patch(patchModule({ name: '角色' }));
    expect(store.isDirty()).toBe(true);
    expect(store.drafts.statusText()).toBe(DRAFT_STATUS_PENDING);
    await vi.advanceTimersByTimeAsync(299);
    expect(database.records.has('module-schema-editor:m1')).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(store.drafts.statusText()).toBe(DRAFT_STATUS_WRITTEN);
    expect(database.records.get('module-schema-editor:m1')?.payload).toMatchObject({ name: '角色' });

    store.patch(patchModule({ name: '人物' }));
    await vi.advanceTimersByTimeAsync(300);
    expect(store.drafts.statusText()).toBe(DRAFT_STATUS_SAVED);
    expect(database.records.has('module-schema-editor:m1')).toBe(false);
  });

  it('restores a newer draft of the same world and ignores one of another world', async () => {
    const newer = '2026-03-02T10:00:00.000Z';
    database.records.set('module-schema-editor:m1', {
      id: 'module-schema-editor:m1', kind: 'moduleSchemaEditor', worldId: 'w1', targetId: 'm1',
      payload: { ...draftOf(STORED), name: '草稿里的名字' }, updatedAt: newer,
    });
    expect(await store.load('w1', 'm1')).toBe(true);
    expect(store.getState().draft?.name).toBe('草稿里的名字');
    expect(store.drafts.takeRestoreNotice()?.message).toBe('已恢复草稿');
    expect(store.isDirty()).toBe(true);

    database.records.set('module-schema-editor:m1', {
      id: 'module-schema-editor:m1', kind: 'moduleSchemaEditor', worldId: 'w9', targetId: 'm1',
      payload: { ...draftOf(STORED), worldId: 'w9', name: '别的世界' }, updatedAt: newer,
    });
    window.localStorage.clear();
    const fresh = new ModuleSchemaStore(core, new EditorDraftRepository(database), () => false, 0);
    expect(await fresh.load('w1', 'm1')).toBe(false);
    expect(fresh.getState().draft?.name).toBe('人物');
    fresh.dispose();
  });

  it('writes what was typed in one module before another is loaded into the same editor', async () => {
    await store.load('w1', 'm1');
    store.patch(patchModule({ name: '角色' }));
    await store.load('w1', 'm2');
    expect(database.records.get('module-schema-editor:m1')?.payload).toMatchObject({ name: '角色' });
    expect(store.drafts.activeDraftId).toBe('module-schema-editor:m2');
  });

  it('keeps the draft and the error code when the save fails', async () => {
    await store.load('w1', 'm1');
    store.patch(patchModule({ name: '角色' }));
    core.saveError = new RpcError('FIELD_KEY_DUPLICATE', '“甲”和“乙”使用了同一个内部标识“a”。请先改成不同的标识再保存。', 422);
    expect(await store.save()).toBeUndefined();
    expect(store.getState().error?.code).toBe('FIELD_KEY_DUPLICATE');
    expect(database.records.get('module-schema-editor:m1')?.payload).toMatchObject({ name: '角色' });

    core.saveError = undefined;
    const saved = await store.save();
    expect(saved?.module.name).toBe('角色');
    expect(database.records.has('module-schema-editor:m1')).toBe(false);
    // Leaving the page right after the save writes no draft of what was just saved.
    expect(store.isDirty()).toBe(false);
    await store.drafts.flushDraft();
    expect(database.records.has('module-schema-editor:m1')).toBe(false);
    expect(window.localStorage.getItem('lorekeep:editor-draft:module-schema-editor:m1')).toBeNull();
  });

  it.each([
    { name: 'the editor closes', after: (leave: () => Promise<void>) => leave() },
    { name: 'the page is hidden', after: async () => void window.dispatchEvent(new Event('pagehide')) },
    { name: 'the name is typed into again', after: async () => void store.patch(patchModule({ name: '又改' })) },
  ])('leaves no draft in either copy once the module is deleted and $name', async ({ after }) => {
    const newEntryDraft = { id: 'entry-editor:new:w1:m1', updatedAt: '2026-03-02T10:00:00.000Z' };
    window.localStorage.setItem(`lorekeep:editor-draft:${newEntryDraft.id}`, JSON.stringify(newEntryDraft));
    await store.load('w1', 'm1');
    vi.useFakeTimers();
    const leave = store.drafts.attach();
    store.patch(patchModule({ name: '角色' }));
    await store.drafts.flushDraft();
    expect(await store.remove()).toBe(true);
    await after(leave);
    await leave();
    await vi.advanceTimersByTimeAsync(1000);
    await store.drafts.flushDraft();
    expect(database.records.has('module-schema-editor:m1')).toBe(false);
    expect(window.localStorage.getItem('lorekeep:editor-draft:module-schema-editor:m1')).toBeNull();
    expect(window.localStorage.getItem('lorekeep:editor-draft:entry-editor:new:w1:m1')).toBeNull();
  });

  it('a failed delete keeps the editor writing its draft', async () => {
    await store.load('w1', 'm1');
    store.patch(patchModule({ name: '角色' }));
    core.removeError = new RpcError('MODULE_HAS_ENTRIES', '分类下还有设定', 409);
    expect(await store.remove()).toBe(false);
    await store.drafts.flushDraft();
    expect(database.records.get('module-schema-editor:m1')?.payload).toMatchObject({ name: '角色' });
  });

  it('deletes the draft before the module', async () => {
    await store.load('w1', 'm1');
    store.patch(patchModule({ name: '角色' }));
    await store.drafts.flushDraft();
    expect(await store.remove()).toBe(true);
    expect(database.log.at(-1)).toBe('delete module-schema-editor:m1');
    expect(core.calls.at(-1)).toBe('delete m1');
  });
});
