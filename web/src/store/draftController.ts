// Autosave of an editor's unsaved state as an editor draft, shared by the entry editor and the module
// schema editor: the 300 ms debounce, the immediate writes when the page is hidden or left and at the
// start of a save, restoring a newer draft on open, the header status and the restore notice.
import type { EditorDraft } from '../api/types';
import { EditorDraftRepository, editorDraftRepository } from './editorDraftRepository';

export const AUTOSAVE_DELAY_MS = 300;

export const DRAFT_STATUS_SAVED = '已保存';
export const DRAFT_STATUS_PENDING = '正在保存本地草稿';
export const DRAFT_STATUS_WRITTEN = '草稿已保存在本机，尚未正式保存';

/** The notice after a restore; `duration` is in seconds, as the widget pack's notifications take it. */
export interface DraftRestoreNotice {
  message: string;
  description: string;
  duration: number;
}

export const DRAFT_RESTORE_NOTICE: DraftRestoreNotice = {
  message: '已恢复草稿',
  description: '已自动恢复上次未保存的本地草稿。保存后会清理该草稿。',
  duration: 3.6,
};

export const buildEntryDraftId = (entryId: string): string => `entry-editor:${entryId}`;
export const buildNewEntryDraftId = (worldId: string, moduleId: string): string =>
  `entry-editor:new:${worldId}:${moduleId}`;
export const buildNewEntryTargetId = (moduleId: string): string => `new:${moduleId}`;
export const buildModuleDraftId = (moduleId: string): string => `module-schema-editor:${moduleId}`;
export const buildNewModuleDraftId = (worldId: string): string => `module-schema-editor:new:${worldId}`;
export const NEW_MODULE_TARGET_ID = 'new';

/** What the controller needs from an editor. */
export interface DraftEditor<S> {
  kind: EditorDraft['kind'];
  /** The editing state; undefined before a record is loaded or a new one prepared. */
  state(): S | undefined;
  /**
   * The editor's dirty test, answered synchronously because page-hide leaves no time to wait. An editor
   * whose test lives in the core keeps the last answer and reports true while a change awaits one.
   */
  isDirty(): boolean;
  /** World, target and a deep copy of the state as payload. */
  toDraft(state: S): Pick<EditorDraft, 'worldId' | 'targetId' | 'payload'>;
  /**
   * Takes over a restorable draft: false (and nothing changed) when it has no usable payload or belongs
   * to another world or module; otherwise the state becomes a copy of the draft and true is returned.
   */
  restore(draft: EditorDraft): boolean;
}

export class DraftController<S> {
  private draftId: string | undefined;
  private base: string | undefined;
  private savedAt: string | undefined;
  private restoredAt: string | undefined;
  private noticePending = false;
  private timer: ReturnType<typeof setTimeout> | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(
    private readonly editor: DraftEditor<S>,
    private readonly repository: EditorDraftRepository = editorDraftRepository,
    private readonly delayMs: number = AUTOSAVE_DELAY_MS,
  ) {}

  get activeDraftId(): string | undefined {
    return this.draftId;
  }
  /** The stored record's `updatedAt` when it was loaded; undefined for a new record. */
  get baseUpdatedAt(): string | undefined {
    return this.base;
  }
  /** When a draft was last written during this visit; undefined when none was or it was dropped. */
  get autosaveSavedAt(): string | undefined {
    return this.savedAt;
  }
  /** The stamp of the draft restored on this visit. */
  get autosaveRestoredAt(): string | undefined {
    return this.restoredAt;
  }

  /** Re-renders on a change of the status; returns the unsubscribe function. */
  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /**
   * Before loading a record (its draft id and `updatedAt`) or preparing a new one (its "new" draft id):
   * a pending autosave is dropped without writing, since it belongs to the record being left.
   */
  begin(draftId: string, baseUpdatedAt?: string): void {
    this.cancelPendingAutosave();
    this.savedAt = undefined;
    this.restoredAt = undefined;
    this.noticePending = false;
    this.draftId = draftId || undefined;
    this.base = baseUpdatedAt;
    this.changed();
  }

  /** After every change of the editing state: writes once the user pauses for the delay. */
  queueDraftAutosave(): void {
    if (!this.draftId || this.editor.state() === undefined) return;
    this.cancelPendingAutosave();
    this.timer = setTimeout(() => {
      this.timer = undefined;
      void this.persistActiveDraft();
    }, this.delayMs);
  }

  cancelPendingAutosave(): void {
    if (this.timer !== undefined) clearTimeout(this.timer);
    this.timer = undefined;
  }

  /** Writes now; the local copy is on disk before this returns its promise. */
  flushDraft(): Promise<void> {
    this.cancelPendingAutosave();
    return this.persistActiveDraft();
  }

  /** Writes the draft when the state is dirty, and drops both copies when it is not. */
  async persistActiveDraft(): Promise<void> {
    const id = this.draftId;
    const state = this.editor.state();
    if (!id || state === undefined) return;
    if (!this.editor.isDirty()) {
      const hadDraft = this.savedAt !== undefined;
      this.savedAt = undefined;
      if (hadDraft) this.changed();
      await this.repository.delete(id);
      return;
    }
    this.savedAt = this.repository.upsert({ id, kind: this.editor.kind, ...this.editor.toDraft(state), baseUpdatedAt: this.base });
    this.changed();
  }

  /**
   * After loading (with the stored record's `updatedAt`) or preparing a new state (without): a draft
   * that is not newer than the stored record is stale and deleted; a newer one is handed to the editor.
   * Resolves to whether the state was restored.
   */
  async restoreDraftIfUsable(storedUpdatedAt?: string): Promise<boolean> {
    const id = this.draftId;
    if (!id || this.editor.state() === undefined) return false;
    const draft = await this.repository.getById(id);
    // Another record was opened while the draft was read: this answer is no longer wanted.
    if (this.draftId !== id || !draft) return false;
    if (storedUpdatedAt !== undefined && !(draft.updatedAt > storedUpdatedAt)) {
      await this.repository.delete(id);
      return false;
    }
    if (!this.editor.restore(draft)) return false;
    this.restoredAt = draft.updatedAt;
    this.noticePending = true;
    this.changed();
    return true;
  }

  clearAutosaveRestoreNotice(): void {
    this.restoredAt = undefined;
    this.noticePending = false;
    this.changed();
  }

  /** The restore notice, once per restore; null when there is nothing to announce. */
  takeRestoreNotice(): DraftRestoreNotice | null {
    if (!this.noticePending || this.restoredAt === undefined) return null;
    this.noticePending = false;
    return DRAFT_RESTORE_NOTICE;
  }

  /** The header status next to the record's title. */
  statusText(): string {
    if (!this.editor.isDirty()) return DRAFT_STATUS_SAVED;
    return this.savedAt !== undefined ? DRAFT_STATUS_WRITTEN : DRAFT_STATUS_PENDING;
  }

  /** Save buttons are enabled only while there is something to save. */
  canSave(): boolean {
    return this.editor.isDirty();
  }

  /**
   * Writes the draft whenever the window is hidden or left. Returns the function to call when the
   * editor is closed: it writes the draft and removes the listeners.
   */
  attach(win: Window = window, doc: Document = document): () => Promise<void> {
    const onPageHide = () => {
      void this.flushDraft();
    };
    const onVisibility = () => {
      if (doc.visibilityState === 'hidden') void this.flushDraft();
    };
    win.addEventListener('pagehide', onPageHide);
    doc.addEventListener('visibilitychange', onVisibility);
    let attached = true;
    return () => {
      if (!attached) return Promise.resolve();
      attached = false;
      win.removeEventListener('pagehide', onPageHide);
      doc.removeEventListener('visibilitychange', onVisibility);
      return this.flushDraft();
    };
  }

  /**
   * Saves the record: the draft is written first, so a failed save leaves it in place (the error passes
   * on); after a successful write the draft under the id active at the start is deleted. The caller
   * then loads the saved record, whose draft id is its own.
   */
  async save<T>(writeRecord: () => Promise<T>): Promise<T> {
    const id = this.draftId;
    await this.flushDraft();
    const result = await writeRecord();
    if (id) await this.repository.delete(id);
    if (this.draftId === id) {
      this.savedAt = undefined;
      this.changed();
    }
    return result;
  }

  /**
   * Deletes the record: its draft goes first, then the record. From the start the editor writes no
   * draft (its state still differs from the record, and closing or hiding the page would otherwise write
   * it back); only a failed delete gives the draft id back, so the edits are kept again.
   */
  async remove<T>(deleteRecord: () => Promise<T>): Promise<T> {
    this.cancelPendingAutosave();
    const id = this.draftId;
    this.draftId = undefined;
    this.savedAt = undefined;
    this.changed();
    try {
      if (id) await this.repository.delete(id);
      return await deleteRecord();
    } catch (error) {
      if (this.draftId === undefined) this.draftId = id;
      throw error;
    }
  }

  private changed(): void {
    for (const listener of [...this.listeners]) listener();
  }
}
