// Test support for editor drafts: an in-memory draft database that answers like the server's (an older
// draft never replaces a newer one), can be switched off or held, and a small editor that autosaves.
import type { EditorDraft } from '../api/types';
import { DraftController, buildEntryDraftId, buildNewEntryDraftId, buildNewEntryTargetId } from './draftController';
import type { DraftEditor } from './draftController';
import type { DraftDatabase } from './editorDraftRepository';

export class MemoryDraftDatabase implements DraftDatabase {
  readonly records = new Map<string, EditorDraft>();
  readonly log: string[] = [];
  unavailable = false;
  /** While set, writes wait until release() is called. */
  private held: (() => void)[] | undefined;

  hold(): void {
    this.held = [];
  }

  release(): void {
    const waiting = this.held ?? [];
    this.held = undefined;
    for (const go of waiting) go();
  }

  async get(id: string): Promise<EditorDraft | null> {
    if (this.unavailable) throw new Error('IndexedDB is not available.');
    const d = this.records.get(id);
    return d ? structuredClone(d) : null;
  }

  async put(draft: EditorDraft): Promise<string> {
    await this.gate();
    this.log.push(`put ${draft.id} ${draft.updatedAt}`);
    if (this.unavailable) throw new Error('IndexedDB is not available. Cannot save editor draft.');
    const stored = this.records.get(draft.id);
    if (stored && stored.updatedAt > draft.updatedAt) return stored.updatedAt;
    this.records.set(draft.id, structuredClone(draft));
    return draft.updatedAt;
  }

  async remove(id: string): Promise<boolean> {
    await this.gate();
    this.log.push(`delete ${id}`);
    if (this.unavailable) throw new Error('IndexedDB is not available. Cannot delete editor draft.');
    return this.records.delete(id);
  }

  private gate(): Promise<void> {
    const held = this.held;
    return held ? new Promise((resolve) => held.push(resolve)) : Promise.resolve();
  }
}

export interface TestState {
  worldId: string;
  moduleId: string;
  title: string;
}

export interface TestRecord extends TestState {
  id: string;
  updatedAt: string;
}

/** An editor with one text field, enough to drive every path of the controller. */
export class TestEditor implements DraftEditor<TestState> {
  readonly kind = 'entryEditor' as const;
  current: TestState | undefined;
  stored: TestRecord | undefined;
  readonly drafts: DraftController<TestState>;

  constructor(makeController: (editor: TestEditor) => DraftController<TestState>) {
    this.drafts = makeController(this);
  }

  state(): TestState | undefined {
    return this.current;
  }

  isDirty(): boolean {
    if (!this.current) return false;
    if (!this.stored) return this.current.title.trim() !== '';
    return this.current.title !== this.stored.title;
  }

  toDraft(state: TestState): Pick<EditorDraft, 'worldId' | 'targetId' | 'payload'> {
    const targetId = this.stored ? this.stored.id : buildNewEntryTargetId(state.moduleId);
    return { worldId: state.worldId, targetId, payload: { draft: { ...state } } };
  }

  restore(draft: EditorDraft): boolean {
    const copy = (draft.payload as { draft?: TestState } | null)?.draft;
    if (!copy || !this.current) return false;
    if (copy.worldId !== this.current.worldId || copy.moduleId !== this.current.moduleId) return false;
    this.current = { ...copy };
    return true;
  }

  async open(record: TestRecord): Promise<boolean> {
    this.drafts.begin(buildEntryDraftId(record.id), record.updatedAt);
    this.stored = { ...record };
    this.current = { worldId: record.worldId, moduleId: record.moduleId, title: record.title };
    return this.drafts.restoreDraftIfUsable(record.updatedAt);
  }

  async startNew(worldId: string, moduleId: string): Promise<boolean> {
    this.drafts.begin(buildNewEntryDraftId(worldId, moduleId));
    this.stored = undefined;
    this.current = { worldId, moduleId, title: '' };
    return this.drafts.restoreDraftIfUsable();
  }

  type(title: string): void {
    if (!this.current) return;
    this.current = { ...this.current, title };
    this.drafts.queueDraftAutosave();
  }
}
