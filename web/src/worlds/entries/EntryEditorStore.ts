// The entry editor's page state: the entry draft and its relation drafts, the stored entry and module
// from the core's bundle, and the core's view of the draft (visible fields, groups, dirty). Texts are
// applied here at once; field values and tags go through the core's rules one at a time; every change
// queues the draft autosave, and save and delete go through the draft controller.
import { PageState } from '../../store/pageState';
import { calendarEngine, editorDraftRules, entryEditor, entryRules, ids, RpcError } from '../../api';
import type { CalendarRegimeRules, DateConfidence, DateParts, DatePrecision, WorldDateRangeValue, WorldDateValue } from '../../time/types';
import type { EditorDraft, Entry, Era, FieldDefinition, Module, Relation } from '../../store/records';
import {
  buildEntryDraftId,
  buildNewEntryDraftId,
  buildNewEntryTargetId,
  DraftController,
} from '../../store/draftController';
import { EditorDraftRepository, editorDraftRepository } from '../../store/editorDraftRepository';
import type { RelationDraftInput } from './relations/types';

export const NEW_ENTRY_ID = 'new';
/** The source relation drafts carry until the entry is first saved. */
const NEW_RELATION_SOURCE = '__draft__';
const OPTIONAL_RELATION_TEXTS = ['fromRoleLabel', 'toRoleLabel', 'roleName', 'termStartText', 'termEndText', 'note'] as const;
/** How long the view waits after a typed change before asking the core again. */
export const VIEW_DELAY_MS = 120;

/** The editing state; every key present, as the autosaved draft carries it. */
export interface EntryDraft {
  worldId: string;
  moduleId: string;
  title: string;
  summary: string;
  notes: string;
  tags: string[];
  fieldValues: Record<string, unknown>;
  timelineImportance: string;
  timelineHighlighted: boolean;
  rolePosition: string;
  roleHighlighted: boolean;
  eraIds: string[];
}

export interface FieldGroup {
  name: string;
  advanced: boolean;
  fields: FieldDefinition[];
}

export interface EntryEditorView {
  groups: FieldGroup[];
  hiddenNotice: string;
  tips: Record<string, string>;
  dirty: boolean;
}

/** The calendar date fields are entered in: the world's default system and its current regime. */
export interface EditorCalendar {
  systemId: string;
  regime: CalendarRegimeRules;
  /** The parts a date field without a value shows: the regime's first day. */
  firstDay: DateParts | null;
}

export interface EntryEditorState {
  worldId: string;
  entryId: string;
  loading: boolean;
  /** ENTRY_NOT_FOUND, ENTRY_EDITOR_LOAD_FAILED, ENTRY_EDITOR_INIT_FAILED or ENTRY_CREATE_MODULE_ID_REQUIRED. */
  loadError?: string;
  stored: Entry | null;
  module: Module | null;
  /** The world's switched-on features, for the actions that depend on them. */
  features: Record<string, boolean>;
  /** Whether the module holds characters: they get a role position instead of a timeline importance. */
  characterModule: boolean;
  storedOutgoing: Relation[];
  draft?: EntryDraft;
  relationDrafts: Record<string, unknown>[];
  /** The id a new entry is created under: fixed for the visit, so that a retried save updates it. */
  newEntryId?: string;
  view?: EntryEditorView;
  /** A change the core has not answered yet: the editor counts as dirty meanwhile. */
  viewPending: boolean;
  /** Bumped when the draft is replaced as a whole (load, restore, save): inputs start again from it. */
  revision: number;
  calendar?: EditorCalendar;
  /** The world's eras, offered as chips. */
  eras: Era[];
  /** Why the last date typed into a field was not taken, by field key; never stored. */
  dateErrors: Record<string, string>;
  busy: boolean;
  error?: { code: string; message: string };
}

type Patch = (draft: EntryDraft) => EntryDraft;

function errorOf(error: unknown, fallback: string): { code: string; message: string } {
  if (error instanceof RpcError) return { code: error.code, message: error.message };
  return { code: fallback, message: String(error) };
}

const text = (v: unknown): string => (typeof v === 'string' ? v : '');
const strings = (v: unknown): string[] => (Array.isArray(v) ? v.filter((s): s is string => typeof s === 'string') : []);

export type RangeSide = 'start' | 'end';

const rangeIn = (draft: EntryDraft, field: FieldDefinition): WorldDateRangeValue | null => {
  const v = draft.fieldValues[field.key] as { type?: unknown } | undefined;
  return typeof v === 'object' && v !== null && v.type === 'world_date_range' ? (v as WorldDateRangeValue) : null;
};

/** The draft of a stored entry (role position as the core derives it) or of a new one. */
function draftOf(worldId: string, moduleId: string, entry: Entry | null, rolePosition: string): EntryDraft {
  return {
    worldId,
    moduleId,
    title: text(entry?.title),
    summary: text(entry?.summary),
    notes: text(entry?.notes),
    tags: strings(entry?.tags),
    fieldValues: entry?.fieldValues && typeof entry.fieldValues === 'object' ? structuredClone(entry.fieldValues) : {},
    timelineImportance: entry?.timelineImportance ?? 'none',
    timelineHighlighted: entry?.timelineHighlighted === true,
    rolePosition,
    roleHighlighted: entry?.roleHighlighted === true,
    eraIds: strings(entry?.eraIds),
  };
}

/** The bundle's calendar with the first day of its regime; none when the world has no usable regime. */
async function calendarOf(calendar: { system: { id?: string }; regime: Record<string, unknown> } | undefined): Promise<EditorCalendar | undefined> {
  const regime = calendar?.regime as CalendarRegimeRules | undefined;
  // A world without a stored calendar gets the engine's default one, which has no id until it is stored.
  const systemId = calendar?.system?.id ?? '';
  if (!regime || !Array.isArray(regime.months) || regime.months.length === 0) return undefined;
  try {
    const firstDay = await calendarEngine.fromAbsoluteDay({ regimes: [regime], absoluteDay: regime.effectiveFromDay });
    return { systemId, regime, firstDay };
  } catch (error) {
    console.warn('[EntryEditorStore] calendar failed:', error);
    return undefined;
  }
}

export class EntryEditorStore extends PageState<EntryEditorState> {
  private generation = 0;
  private queue: Promise<unknown> = Promise.resolve();
  private viewTimer: ReturnType<typeof setTimeout> | undefined;
  private draftRevision = 0;
  readonly drafts: DraftController<EntryDraft>;

  constructor(
    repository: EditorDraftRepository = editorDraftRepository,
    private readonly viewDelayMs = VIEW_DELAY_MS,
  ) {
    super({
      worldId: '', entryId: '', loading: false, stored: null, module: null, features: {}, characterModule: false,
      storedOutgoing: [], relationDrafts: [],
      viewPending: false, revision: 0, eras: [], dateErrors: {}, busy: false,
    });
    this.drafts = new DraftController<EntryDraft>(
      {
        kind: 'entryEditor',
        state: () => this.state.draft,
        isDirty: () => this.isDirty(),
        toDraft: (draft) => ({
          worldId: draft.worldId,
          targetId: this.isNew() ? buildNewEntryTargetId(draft.moduleId) : this.state.entryId,
          payload: { draft: structuredClone(draft), draftOutgoing: structuredClone(this.state.relationDrafts) },
        }),
        restore: (record) => this.restore(record),
      },
      repository,
    );
    this.drafts.subscribe(() => this.set({ ...this.state }));
  }

  isNew(): boolean {
    return this.state.stored === null;
  }

  isDirty(): boolean {
    return this.state.viewPending || Boolean(this.state.view?.dirty);
  }

  /** Opens a stored entry, or a new one of the module ("new"), then restores a newer autosaved draft. */
  async load(worldId: string, entryId: string, moduleId: string | undefined): Promise<boolean> {
    const generation = ++this.generation;
    if (this.state.draft) await this.drafts.flushDraft();
    if (generation !== this.generation) return false;
    this.cancelView();
    const creating = entryId === NEW_ENTRY_ID;
    this.drafts.begin(creating ? buildNewEntryDraftId(worldId, moduleId ?? '') : buildEntryDraftId(entryId));
    const same = this.state.worldId === worldId && this.state.entryId === entryId && this.state.draft !== undefined;
    this.set(
      same
        ? { ...this.state, loading: true, busy: false, loadError: undefined }
        : {
            worldId, entryId, loading: true, stored: null, module: null, features: {}, characterModule: false,
            storedOutgoing: [], draft: undefined,
            relationDrafts: [], view: undefined, viewPending: false, revision: this.state.revision + 1, busy: false,
            calendar: undefined, eras: [], dateErrors: {},
          },
    );
    try {
      const bundle = await entryEditor.openEntryEditor({ worldId, entryId, moduleId: creating ? moduleId : undefined });
      const module = bundle.module;
      if (!module) throw new RpcError(creating ? 'ENTRY_EDITOR_INIT_FAILED' : 'ENTRY_NOT_FOUND', 'module missing', 404);
      const role = bundle.entry ? String(await entryRules.rolePosition({ entry: bundle.entry })) : 'secondary';
      const [calendar, characterModule] = await Promise.all([
        calendarOf(bundle.calendar),
        entryRules.isCharacterModule({ module }),
      ]);
      const newEntryId = creating ? (this.state.newEntryId ?? (await ids.createId({ prefix: 'entry' }))) : undefined;
      if (generation !== this.generation) return false;
      this.drafts.begin(bundle.draftId, bundle.entry?.updatedAt);
      ++this.draftRevision;
      this.set({
        ...this.state, loading: false, stored: bundle.entry, module, storedOutgoing: bundle.outgoing, characterModule,
        features: bundle.world?.featureSettings ?? {},
        draft: draftOf(worldId, module.id, bundle.entry, role),
        relationDrafts: structuredClone(bundle.outgoing) as unknown as Record<string, unknown>[],
        newEntryId, revision: this.state.revision + 1, calendar, eras: Array.isArray(bundle.eras) ? bundle.eras : [], dateErrors: {},
      });
    } catch (error) {
      if (generation !== this.generation) return false;
      console.warn('[EntryEditorStore] load failed:', error);
      const code = error instanceof RpcError ? error.code : creating ? 'ENTRY_EDITOR_INIT_FAILED' : 'ENTRY_EDITOR_LOAD_FAILED';
      this.set({ ...this.state, loading: false, loadError: code, draft: undefined });
      return false;
    }
    const restored = await this.drafts.restoreDraftIfUsable(this.state.stored?.updatedAt);
    if (generation !== this.generation) return false;
    await this.refreshView();
    return restored;
  }

  /** A change that needs no rule: title, summary, notes, switches. */
  patch(change: Patch): void {
    const draft = this.state.draft;
    if (!draft) return;
    this.changed(change(draft));
  }

  /** Sets a field's value as the core stores it (a blank value removes the key). */
  setFieldValue(field: FieldDefinition, value: unknown): Promise<void> {
    return this.enqueue(async (draft) => {
      const fieldValues = await entryRules.patchFieldValue({ fieldValues: draft.fieldValues, fieldKey: field.key, field, value });
      return (d) => ({ ...d, fieldValues });
    });
  }

  /** Appends a typed tag unless it is blank or already there ignoring letter case. */
  addTag(typed: string): Promise<void> {
    return this.enqueue(async (draft) => {
      const tags = await entryRules.addTag({ tags: draft.tags, text: typed });
      return (d) => ({ ...d, tags });
    });
  }

  /** Sets one part of a world date field through the calendar; an impossible date is explained, not stored. */
  setWorldDatePart(field: FieldDefinition, part: 'year' | 'month' | 'day', input: number | null): Promise<void> {
    return this.enqueue(async (draft) => {
      const calendar = this.state.calendar;
      if (!calendar) return (d) => d;
      const current = (draft.fieldValues[field.key] as WorldDateValue | undefined) ?? null;
      const answer = await entryRules.applyWorldDatePart({
        regime: calendar.regime, calendarSystemId: calendar.systemId, current, part, input: input ?? '',
      });
      this.set({ ...this.state, dateErrors: { ...this.state.dateErrors, [field.key]: answer.error } });
      if (answer.error) return (d) => d;
      return this.fieldValuesAfter(draft, field, answer.value);
    });
  }

  /** Sets the precision or confidence of a world date field that has a value. */
  setWorldDateMeta(field: FieldDefinition, meta: 'precision' | 'confidence', choice: string): Promise<void> {
    return this.enqueue(async (draft) => {
      const current = (draft.fieldValues[field.key] as WorldDateValue | undefined) ?? null;
      if (!current) return (d) => d;
      const value =
        meta === 'precision'
          ? await entryRules.setDatePrecision({ value: current, precision: choice as never })
          : await entryRules.setDateConfidence({ value: current, confidence: choice as never });
      return this.fieldValuesAfter(draft, field, value);
    });
  }

  /** Sets one part of one side of a date range field; an impossible date is explained under that side. */
  setRangeDatePart(field: FieldDefinition, side: RangeSide, part: 'year' | 'month' | 'day', input: number | null): Promise<void> {
    return this.enqueue(async (draft) => {
      const calendar = this.state.calendar;
      if (!calendar) return (d) => d;
      const answer = await entryRules.applyRangeDatePart({
        regime: calendar.regime, calendarSystemId: calendar.systemId, current: rangeIn(draft, field), side, part, input: input ?? '',
      });
      this.setDateError(`${field.key}.${side}`, answer.error);
      if (answer.error) return (d) => d;
      return this.fieldValuesAfter(draft, field, answer.value);
    });
  }

  /** Leaves one side of a date range open; without either side the value goes. */
  clearRangeSide(field: FieldDefinition, side: RangeSide): Promise<void> {
    return this.enqueue(async (draft) => {
      const current = rangeIn(draft, field);
      this.setDateError(`${field.key}.${side}`, '');
      if (!current) return (d) => d;
      return this.fieldValuesAfter(draft, field, await entryRules.clearRangeSide({ range: current, side }));
    });
  }

  /** Sets the precision or confidence of one side of an existing date range. */
  setRangeSideMeta(field: FieldDefinition, side: RangeSide, meta: 'precision' | 'confidence', choice: string): Promise<void> {
    return this.enqueue(async (draft) => {
      const range = rangeIn(draft, field);
      if (!range) return (d) => d;
      const value =
        meta === 'precision'
          ? await entryRules.setRangeSidePrecision({ range, side, precision: choice as DatePrecision })
          : await entryRules.setRangeSideConfidence({ range, side, confidence: choice as DateConfidence });
      return this.fieldValuesAfter(draft, field, value);
    });
  }

  /** Removes a world date field's value, and with it the explanation of a date that was not taken. */
  clearWorldDate(field: FieldDefinition): Promise<void> {
    return this.enqueue(async (draft) => {
      this.setDateError(field.key, '');
      return this.fieldValuesAfter(draft, field, null);
    });
  }

  /** Adds typed tags to a tags field: the line split and cleaned by the core, kept once ignoring letter case. */
  addFieldTags(field: FieldDefinition, typed: string): Promise<void> {
    return this.enqueue(async (draft) => {
      const added = await entryRules.normaliseFieldValue({ field, value: typed });
      if (!Array.isArray(added)) return (d) => d;
      const current = draft.fieldValues[field.key];
      // A value kept as typed text (older entries) is read as the tags it names before more are added.
      const held = Array.isArray(current) ? current : await entryRules.normaliseFieldValue({ field, value: current ?? null });
      return this.fieldValuesAfter(draft, field, [...(Array.isArray(held) ? held : []), ...added]);
    });
  }

  /** A click on an entry in a reference field's picker: the core decides the stored shape. */
  chooseReference(field: FieldDefinition, entryId: string): Promise<void> {
    return this.enqueue(async (draft) => {
      const value = await entryRules.chooseReference({ field, current: draft.fieldValues[field.key] ?? null, entryId });
      return this.fieldValuesAfter(draft, field, value);
    });
  }

  toggleEra(eraId: string): void {
    this.patch((d) => ({ ...d, eraIds: d.eraIds.includes(eraId) ? d.eraIds.filter((id) => id !== eraId) : [...d.eraIds, eraId] }));
  }

  private setDateError(key: string, error: string): void {
    if ((this.state.dateErrors[key] ?? '') === error) return;
    this.set({ ...this.state, dateErrors: { ...this.state.dateErrors, [key]: error } });
  }

  private async fieldValuesAfter(draft: EntryDraft, field: FieldDefinition, value: unknown): Promise<Patch> {
    const fieldValues = await entryRules.patchFieldValue({ fieldValues: draft.fieldValues, fieldKey: field.key, field, value });
    return (d) => ({ ...d, fieldValues });
  }

  removeTag(tag: string): void {
    this.patch((d) => ({ ...d, tags: d.tags.filter((t) => t !== tag) }));
  }

  /**
   * Appends a relation draft from the relation forms; a blank target or type adds nothing. Optional
   * texts are kept trimmed and left out when empty. Answers whether a draft was added.
   */
  async addOutgoingRelation(input: RelationDraftInput): Promise<boolean> {
    const toEntryId = input.toEntryId.trim();
    const relationType = input.relationType.trim();
    const generation = this.generation;
    if (!toEntryId || !relationType || !this.state.draft) return false;
    const id = await ids.createId({ prefix: 'rel' });
    if (generation !== this.generation || !this.state.draft) return false;
    const draft: Record<string, unknown> = {
      id, worldId: this.state.worldId, fromEntryId: this.state.stored?.id ?? NEW_RELATION_SOURCE, toEntryId, relationType,
      relationTypeCategory: input.relationTypeCategory || 'custom', termStatus: input.termStatus || 'unknown',
    };
    for (const key of OPTIONAL_RELATION_TEXTS) {
      const value = input[key]?.trim();
      if (value) draft[key] = value;
    }
    this.relationsChanged([...this.state.relationDrafts, draft]);
    return true;
  }

  removeOutgoingRelation(id: string): void {
    this.removeOutgoingRelations([id]);
  }

  /** Drops the drafts of these ids (trimmed, blanks ignored); nothing changes for an empty set. */
  removeOutgoingRelations(relationIds: string[]): void {
    const gone = new Set(relationIds.map((id) => id.trim()).filter(Boolean));
    if (gone.size === 0) return;
    this.relationsChanged(this.state.relationDrafts.filter((d) => !gone.has(String(d.id ?? ''))));
  }

  private relationsChanged(relationDrafts: Record<string, unknown>[]): void {
    ++this.draftRevision;
    this.set({ ...this.state, relationDrafts, viewPending: true });
    this.drafts.queueDraftAutosave();
    this.scheduleView();
  }

  /**
   * Saves in one core call; answers the saved entry and whether it was created, or undefined when the
   * save failed (the error is in the state and the draft stays).
   */
  async save(): Promise<{ entry: Entry; created: boolean } | undefined> {
    if (!this.state.draft || !this.isDirty() || this.state.busy) return undefined;
    await this.queue;
    this.set({ ...this.state, busy: true, error: undefined });
    try {
      const { worldId, draft, relationDrafts, newEntryId, stored } = this.state;
      if (!draft) throw new Error('no draft');
      const entryId = stored ? stored.id : (newEntryId ?? '');
      const result = await this.drafts.save(() =>
        entryEditor.saveEntry({
          worldId, entryId, create: !stored, draft: draft as Partial<Entry>, relationDrafts: relationDrafts as Partial<Relation>[],
          draftId: this.drafts.activeDraftId,
        }),
      );
      ++this.draftRevision;
      this.set({
        ...this.state, busy: false, stored: result.entry, storedOutgoing: result.outgoing,
        view: this.state.view && { ...this.state.view, dirty: false }, viewPending: false,
      });
      return { entry: result.entry, created: result.created || !stored };
    } catch (error) {
      console.warn('[EntryEditorStore] save failed:', error);
      this.set({ ...this.state, busy: false, error: errorOf(error, 'ENTRY_SAVE_FAILED') });
      return undefined;
    }
  }

  /** Deletes the stored entry at once; answers the token that undoes it, or undefined on failure. */
  async remove(): Promise<string | undefined> {
    const stored = this.state.stored;
    if (!stored || this.state.busy) return undefined;
    this.set({ ...this.state, busy: true, error: undefined });
    try {
      const result = await this.drafts.remove(() => entryEditor.deleteEntry({ worldId: this.state.worldId, entryId: stored.id }));
      this.set({ ...this.state, busy: false });
      return result.undoToken;
    } catch (error) {
      console.warn('[EntryEditorStore] delete failed:', error);
      this.set({ ...this.state, busy: false, error: errorOf(error, 'ENTRY_DELETE_FAILED') });
      return undefined;
    }
  }

  clearError(): void {
    if (this.state.error) this.set({ ...this.state, error: undefined });
  }

  dispose(): void {
    ++this.generation;
    this.cancelView();
  }

  /** Runs a core rule after the ones before it, on the draft as it is then; edits typed meanwhile stay. */
  private enqueue(rule: (draft: EntryDraft) => Promise<Patch>): Promise<void> {
    const generation = this.generation;
    const run = this.queue.then(async () => {
      const draft = this.state.draft;
      if (!draft || generation !== this.generation) return;
      this.set({ ...this.state, viewPending: true });
      const apply = await rule(draft);
      if (generation !== this.generation || !this.state.draft) return;
      this.changed(apply(this.state.draft));
    });
    this.queue = run.catch((error: unknown) => console.warn('[EntryEditorStore] rule failed:', error));
    return run;
  }

  private changed(draft: EntryDraft): void {
    ++this.draftRevision;
    this.set({ ...this.state, draft, viewPending: true });
    this.drafts.queueDraftAutosave();
    this.scheduleView();
  }

  private restore(record: EditorDraft): boolean {
    const payload = record.payload as { draft?: EntryDraft; draftOutgoing?: Record<string, unknown>[] } | undefined;
    const draft = payload?.draft;
    if (!draft || typeof draft !== 'object' || draft.worldId !== this.state.worldId || draft.moduleId !== this.state.module?.id) {
      return false;
    }
    ++this.draftRevision;
    this.set({
      ...this.state, draft: { ...draftOf(draft.worldId, draft.moduleId, null, 'secondary'), ...structuredClone(draft) },
      relationDrafts: Array.isArray(payload?.draftOutgoing) ? structuredClone(payload.draftOutgoing) : this.state.relationDrafts,
      viewPending: true, revision: this.state.revision + 1,
    });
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
    const { draft, module, stored, storedOutgoing, relationDrafts } = this.state;
    if (!draft || !module) return;
    const revision = this.draftRevision;
    const generation = this.generation;
    try {
      const fields = [...(module.fields ?? [])].sort((a, b) => a.order - b.order);
      const [visibility, dirty] = await Promise.all([
        entryRules.evaluateVisibility({ fields, draft: draft as unknown as Record<string, unknown> }),
        editorDraftRules.isEntryDraftDirty({
          storedEntry: stored, storedOutgoing, draft: draft as unknown as Record<string, unknown>, draftOutgoing: relationDrafts,
        }),
      ]);
      const groups = await entryRules.groupFields({ fields: visibility.visibleFields });
      if (generation !== this.generation || revision !== this.draftRevision) return;
      this.set({
        ...this.state, viewPending: false,
        view: { groups, hiddenNotice: visibility.hiddenNotice, tips: visibility.tips, dirty },
      });
    } catch (error) {
      console.warn('[EntryEditorStore] view failed:', error);
    }
  }
}
