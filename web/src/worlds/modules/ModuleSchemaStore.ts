// The module schema editor's page state: the draft being edited, the core's view of it, the stored
// module and its entry count; edits go to the core one at a time (asking the user when the core asks),
// plain text and switch changes are applied here and the core's view follows them; every change
// queues the draft autosave, and save and delete go through the draft controller.
import { PageState } from '../../store/pageState';
import { moduleSchema, RpcError } from '../../api';
import type { EditorDraft, Module } from '../../store/records';
import { languageService } from '../../shell/language/languageService';
import { DialogService } from '../../store/dialogService';
import {
  buildModuleDraftId,
  buildNewEntryDraftId,
  buildNewModuleDraftId,
  DraftController,
  NEW_MODULE_TARGET_ID,
} from '../../store/draftController';
import { EditorDraftRepository, editorDraftRepository } from '../../store/editorDraftRepository';
import { readModule } from '../../store/recordReading';
import type {
  EditorMessage,
  ModuleDraft,
  ModuleDraftAnswer,
  ModuleDraftEdit,
  ModuleEditLoad,
  ModuleEditorView,
  ModuleRef,
  ModuleSaveResult,
} from './types';

/** How long the view waits after a typed change before asking the core again. */
export const VIEW_DELAY_MS = 120;

export interface ModuleSchemaClient {
  loadForEdit(worldId: string, moduleId: string): Promise<ModuleEditLoad>;
  edit(worldId: string, moduleId: string, draft: ModuleDraft, edit: ModuleDraftEdit, confirmed: boolean): Promise<ModuleDraftAnswer>;
  view(moduleId: string, draft: ModuleDraft): Promise<ModuleEditorView>;
  save(worldId: string, moduleId: string, draft: ModuleDraft): Promise<ModuleSaveResult>;
  remove(moduleId: string): Promise<void>;
}

export const rpcModuleSchemaClient: ModuleSchemaClient = {
  loadForEdit: (worldId, moduleId) => moduleSchema.loadForEdit({ worldId, moduleId }),
  edit: (worldId, moduleId, draft, edit, confirmed) => moduleSchema.edit({ worldId, moduleId, draft, edit, confirmed }),
  view: (moduleId, draft) => moduleSchema.view({ moduleId, draft }),
  save: (worldId, moduleId, draft) => moduleSchema.save({ worldId, moduleId, draft }),
  remove: async (moduleId) => {
    await moduleSchema.delete({ moduleId });
  },
};

export interface ModuleSchemaState {
  worldId: string;
  moduleId: string;
  loading: boolean;
  /** MODULE_NOT_FOUND or MODULE_SCHEMA_LOAD_FAILED. */
  loadError?: string;
  stored: Module | null;
  draft?: ModuleDraft;
  view?: ModuleEditorView;
  /** A change the core has not answered yet: the editor counts as dirty meanwhile. */
  viewPending: boolean;
  entryCount: number;
  worldModules: ModuleRef[];
  busy: boolean;
  /** The code of the last failed save or delete, with the core's message. */
  error?: { code: string; message: string };
}

export type EditOutcome =
  | { kind: 'applied'; notice?: EditorMessage; warning?: EditorMessage }
  | { kind: 'refused'; message: EditorMessage }
  | { kind: 'cancelled' };

type Patch = (draft: ModuleDraft) => ModuleDraft;

const clone = <T>(value: T): T => structuredClone(value);

/** The editable part of a stored module, as the core hands it to the editor on load. */
function draftOfModule(stored: Module): ModuleDraft {
  const m = readModule(stored);
  return {
    worldId: m.worldId,
    name: m.name,
    description: m.description ?? '',
    colorTone: m.colorTone || 'rule',
    icon: m.icon ?? '',
    isSystem: m.isSystem,
    fields: [...m.fields].sort((a, b) => a.order - b.order),
    capabilities: m.capabilities ?? {},
  };
}

function errorOf(error: unknown, fallback: string): { code: string; message: string } {
  if (error instanceof RpcError) return { code: error.code, message: error.message };
  return { code: fallback, message: String(error) };
}

export class ModuleSchemaStore extends PageState<ModuleSchemaState> {
  private generation = 0;
  private queue: Promise<unknown> = Promise.resolve();
  /** Local changes made while an edit is with the core; they are laid over its answer. */
  private pendingPatches: Patch[] | undefined;
  private viewTimer: ReturnType<typeof setTimeout> | undefined;
  private draftRevision = 0;
  readonly drafts: DraftController<ModuleDraft>;

  constructor(
    private readonly client: ModuleSchemaClient = rpcModuleSchemaClient,
    private readonly repository: EditorDraftRepository = editorDraftRepository,
    private readonly confirm: (message: string) => boolean = (m) => DialogService.confirm(languageService.translate(m)),
    private readonly viewDelayMs = VIEW_DELAY_MS,
  ) {
    super({
      worldId: '', moduleId: '', loading: false, stored: null, viewPending: false, entryCount: 0, worldModules: [], busy: false,
    });
    this.drafts = new DraftController<ModuleDraft>(
      {
        kind: 'moduleSchemaEditor',
        state: () => this.state.draft,
        isDirty: () => this.isDirty(),
        toDraft: (draft) => ({
          worldId: draft.worldId,
          targetId: this.isNew() ? NEW_MODULE_TARGET_ID : this.state.moduleId,
          payload: clone(draft),
        }),
        restore: (record) => this.restore(record),
      },
      repository,
    );
    // The draft status is part of what the page shows: a new state object lets it re-render.
    this.drafts.subscribe(() => this.set({ ...this.state }));
  }

  isNew(): boolean {
    return this.state.moduleId === NEW_MODULE_TARGET_ID;
  }

  isDirty(): boolean {
    return this.state.viewPending || Boolean(this.state.view?.dirty);
  }

  /** Loads the module (or a blank one for "new"), then restores a newer autosaved draft. */
  async load(worldId: string, moduleId: string): Promise<boolean> {
    const generation = ++this.generation;
    // Going from one module to another keeps the editor open: what was typed in the first is written
    // under its own draft id before the second takes over.
    if (this.state.draft) await this.drafts.flushDraft();
    if (generation !== this.generation) return false;
    this.cancelView();
    this.drafts.begin(moduleId === NEW_MODULE_TARGET_ID ? buildNewModuleDraftId(worldId) : buildModuleDraftId(moduleId));
    // Reloading the same module after a save keeps the page on screen until the answer is in.
    const same = this.state.worldId === worldId && this.state.moduleId === moduleId && this.state.draft !== undefined;
    this.set(
      same
        ? { ...this.state, loading: true, busy: false, loadError: undefined }
        : {
            worldId, moduleId, loading: true, stored: null, draft: undefined, view: undefined, viewPending: false,
            entryCount: 0, worldModules: [], busy: false,
          },
    );
    let loaded: ModuleEditLoad;
    try {
      loaded = await this.client.loadForEdit(worldId, moduleId);
    } catch (error) {
      if (generation !== this.generation) return false;
      console.warn('[ModuleSchemaStore] load failed:', error);
      const code = error instanceof RpcError && error.code === 'MODULE_NOT_FOUND' ? 'MODULE_NOT_FOUND' : 'MODULE_SCHEMA_LOAD_FAILED';
      this.set({ ...this.state, loading: false, loadError: code });
      return false;
    }
    if (generation !== this.generation) return false;
    this.drafts.begin(this.drafts.activeDraftId ?? '', loaded.module?.updatedAt);
    ++this.draftRevision;
    this.set({
      ...this.state, loading: false, stored: loaded.module, draft: loaded.draft,
      entryCount: loaded.entryCount, worldModules: loaded.worldModules,
    });
    const restored = await this.drafts.restoreDraftIfUsable(loaded.module?.updatedAt);
    if (generation !== this.generation) return false;
    await this.refreshView();
    return restored;
  }

  /** A change that needs no rule: texts, switches, tone, capabilities, reference and date settings. */
  patch(change: Patch): void {
    const draft = this.state.draft;
    if (!draft) return;
    this.pendingPatches?.push(change);
    this.changed(change(draft));
    this.scheduleView();
  }

  /** Sends one edit to the core, after the edits before it; asks the user when the core asks. */
  edit(edit: ModuleDraftEdit): Promise<EditOutcome> {
    const run = this.queue.then(() => this.runEdit(edit));
    this.queue = run.catch(() => undefined);
    return run;
  }

  /** Saves; answers the saved module, or undefined when the save failed (the error is in the state). */
  async save(): Promise<ModuleSaveResult | undefined> {
    const draft = this.state.draft;
    if (!draft || !this.isDirty() || this.state.busy) return undefined;
    await this.queue;
    this.set({ ...this.state, busy: true, error: undefined });
    try {
      const current = this.state.draft ?? draft;
      const result = await this.drafts.save(() => this.client.save(this.state.worldId, this.state.moduleId, current));
      // The page is now the saved module: leaving it must not write the saved state back as a draft.
      ++this.draftRevision;
      this.set({
        ...this.state, busy: false, stored: result.module, draft: draftOfModule(result.module),
        view: this.state.view && { ...this.state.view, dirty: false }, viewPending: false,
      });
      return result;
    } catch (error) {
      console.warn('[ModuleSchemaStore] save failed:', error);
      this.set({ ...this.state, busy: false, error: errorOf(error, 'MODULE_SCHEMA_SAVE_FAILED') });
      return undefined;
    }
  }

  /** Deletes the stored module; true when it is gone. */
  async remove(): Promise<boolean> {
    if (this.isNew() || this.state.busy) return false;
    this.set({ ...this.state, busy: true, error: undefined });
    try {
      await this.drafts.remove(() => this.client.remove(this.state.moduleId));
      // The core drops the module's drafts with it, the new-entry draft of the module included; the
      // page's copy of that one goes too.
      this.repository.deleteLocalCache(buildNewEntryDraftId(this.state.worldId, this.state.moduleId));
      this.set({ ...this.state, busy: false });
      return true;
    } catch (error) {
      console.warn('[ModuleSchemaStore] delete failed:', error);
      this.set({ ...this.state, busy: false, error: errorOf(error, 'MODULE_SCHEMA_DELETE_FAILED') });
      return false;
    }
  }

  clearError(): void {
    if (this.state.error) this.set({ ...this.state, error: undefined });
  }

  /** Stops the view timer; the page writes the draft through the controller's close function. */
  dispose(): void {
    ++this.generation;
    this.cancelView();
  }

  private async runEdit(edit: ModuleDraftEdit, confirmed = false): Promise<EditOutcome> {
    const { draft, worldId, moduleId } = this.state;
    if (!draft) return { kind: 'cancelled' };
    const generation = this.generation;
    this.pendingPatches = [];
    let answer: ModuleDraftAnswer;
    try {
      answer = await this.client.edit(worldId, moduleId, draft, edit, confirmed);
    } catch (error) {
      this.pendingPatches = undefined;
      throw error;
    }
    const patches = this.pendingPatches ?? [];
    this.pendingPatches = undefined;
    if (generation !== this.generation) return { kind: 'cancelled' };
    if (answer.confirm !== undefined) {
      if (!this.confirm(answer.confirm)) return { kind: 'cancelled' };
      return this.runEdit(edit, true);
    }
    if (answer.refused) return { kind: 'refused', message: answer.refused };
    const next = patches.reduce((d, p) => p(d), answer.draft);
    this.changed(next, patches.length === 0 ? answer.view : undefined);
    if (patches.length > 0) this.scheduleView();
    return { kind: 'applied', notice: answer.notice, warning: answer.warning };
  }

  private changed(draft: ModuleDraft, view?: ModuleEditorView): void {
    ++this.draftRevision;
    this.set({ ...this.state, draft, view: view ?? this.state.view, viewPending: view === undefined });
    this.drafts.queueDraftAutosave();
  }

  private restore(record: EditorDraft): boolean {
    const payload = record.payload as ModuleDraft | undefined;
    if (!payload || typeof payload !== 'object' || payload.worldId !== this.state.worldId) return false;
    ++this.draftRevision;
    this.set({ ...this.state, draft: clone(payload), viewPending: true });
    return true;
  }

  private scheduleView(): void {
    this.cancelView();
    this.viewTimer = setTimeout(() => {
      this.viewTimer = undefined;
      void this.refreshView();
    }, this.viewDelayMs);
  }

  private cancelView(): void {
    if (this.viewTimer !== undefined) clearTimeout(this.viewTimer);
    this.viewTimer = undefined;
  }

  private async refreshView(): Promise<void> {
    const { draft, moduleId } = this.state;
    if (!draft) return;
    const revision = this.draftRevision;
    const generation = this.generation;
    try {
      const view = await this.client.view(moduleId, draft);
      if (generation !== this.generation || revision !== this.draftRevision) return;
      this.set({ ...this.state, view, viewPending: false });
    } catch (error) {
      console.warn('[ModuleSchemaStore] view failed:', error);
    }
  }
}
