// Editor drafts, kept twice: a synchronous local copy in the browser's storage and a record in the
// database. The copy is written first, inside the caller's event handler, so that a draft written on
// page-hide survives even when the database request never lands; reads take whichever copy is newer.
import { editorDraftRepository as remoteDrafts } from '../api';
import { call } from '../api/transport';
import type { EditorDraft } from '../api/types';
import { LocalPreferences, localPreferences } from './localPreferences';

export const EDITOR_DRAFT_KEY_PREFIX = 'lorekeep:editor-draft:';

/**
 * Browsers refuse a keepalive request once the keepalive bodies in flight pass 64 KiB. Larger drafts
 * go as ordinary requests; if the page is gone before they land, the local copy carries the draft.
 */
export const KEEPALIVE_BODY_LIMIT = 60 * 1024;

/** The database side of the drafts. */
export interface DraftDatabase {
  get(id: string): Promise<EditorDraft | null>;
  put(draft: EditorDraft): Promise<unknown>;
  remove(id: string): Promise<unknown>;
}

function fitsKeepalive(args: object): boolean {
  return new TextEncoder().encode(JSON.stringify(args)).length <= KEEPALIVE_BODY_LIMIT;
}

/** The drafts of the local server; writes use keepalive whenever the body allows it. */
export const serverDraftDatabase: DraftDatabase = {
  get: (id) => remoteDrafts.getById({ id }),
  put: (draft) => {
    const args = { draft };
    return call<string>('editorDraftRepository.upsert', args, { keepalive: fitsKeepalive(args) });
  },
  remove: (id) => call<boolean>('editorDraftRepository.delete', { id }, { keepalive: true }),
};

export type DraftFields = Omit<EditorDraft, 'updatedAt'>;

function isDraft(value: unknown): value is EditorDraft {
  if (typeof value !== 'object' || value === null) return false;
  const d = value as Partial<EditorDraft>;
  return typeof d.id === 'string' && typeof d.updatedAt === 'string';
}

export class EditorDraftRepository {
  /** Database writes not answered yet, per draft id; a delete waits for them so it cannot be overtaken. */
  private readonly pending = new Map<string, Promise<unknown>>();
  private lastStamp = '';

  constructor(
    private readonly database: DraftDatabase = serverDraftDatabase,
    private readonly preferences: LocalPreferences = localPreferences,
    private readonly clock: () => Date = () => new Date(),
  ) {}

  readLocalCache(id: string): EditorDraft | null {
    const value = this.preferences.getJson<unknown>(EDITOR_DRAFT_KEY_PREFIX + id, null);
    return isDraft(value) ? value : null;
  }

  writeLocalCache(draft: EditorDraft): void {
    this.preferences.setJson(EDITOR_DRAFT_KEY_PREFIX + draft.id, draft);
  }

  deleteLocalCache(id: string): void {
    this.preferences.remove(EDITOR_DRAFT_KEY_PREFIX + id);
  }

  /**
   * The draft under the id: the newer of the database record and the local copy (the database on a
   * tie), either one when the other is missing, nothing when both are. A failing database read falls
   * back to the copy.
   */
  async getById(id: string): Promise<EditorDraft | null> {
    if (!id) return null;
    const local = this.readLocalCache(id);
    let stored: EditorDraft | null = null;
    try {
      const answer = await this.database.get(id);
      stored = isDraft(answer) ? answer : null;
    } catch (error) {
      console.warn(`[EditorDraftRepository] Failed to read editor draft ${id}:`, error);
    }
    if (!stored) return local;
    if (!local) return stored;
    return local.updatedAt > stored.updatedAt ? local : stored;
  }

  /**
   * Stamps the draft, writes the local copy at once and starts the database write; returns the stamp.
   * Both copies carry the same stamp, so comparing either with a record's `updatedAt` means the same.
   * Stamps only increase, so the database can tell a late-arriving older write from a newer one.
   */
  upsert(fields: DraftFields): string {
    const draft: EditorDraft = { ...fields, updatedAt: this.stamp() };
    this.writeLocalCache(draft);
    const write = this.database.put(draft).catch((error: unknown) => {
      console.warn(`[EditorDraftRepository] Failed to save editor draft ${draft.id}:`, error);
    });
    this.track(draft.id, write);
    return draft.updatedAt;
  }

  /** Removes the local copy at once, then the database record. Never rejects; an empty id does nothing. */
  async delete(id: string): Promise<void> {
    if (!id) return;
    this.deleteLocalCache(id);
    const removal = (this.pending.get(id) ?? Promise.resolve())
      .then(() => this.database.remove(id))
      .catch((error: unknown) => {
        console.warn(`[EditorDraftRepository] Failed to delete editor draft ${id}:`, error);
      });
    this.track(id, removal);
    await removal;
  }

  /** Resolves once every database write started so far has been answered (or has failed). */
  async settled(): Promise<void> {
    await Promise.all([...this.pending.values()]);
  }

  private track(id: string, write: Promise<unknown>): void {
    const chained = Promise.all([this.pending.get(id), write]);
    this.pending.set(id, chained);
    void chained.then(() => {
      if (this.pending.get(id) === chained) this.pending.delete(id);
    });
  }

  private stamp(): string {
    let now = this.clock();
    if (this.lastStamp && now.toISOString() <= this.lastStamp) now = new Date(Date.parse(this.lastStamp) + 1);
    this.lastStamp = now.toISOString();
    return this.lastStamp;
  }
}

export const editorDraftRepository = new EditorDraftRepository();
