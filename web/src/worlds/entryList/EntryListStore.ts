// The entry list page's data: the core's answer for the current filters (state, counts, controls,
// tree) and the displayed rows fetched one chunk at a time as they come on screen, never the whole
// world; plus the selection of batch organising. Reloads keep the rows on screen until fresh ones come.
import { entryList } from '../../api';
import { earlyAnswers } from '../../api/earlyAnswers';
import { PageState } from '../../store/pageState';
import { earlyEntryListKey, headQuery, ROW_CHUNK, type EntryListFilters } from './entryListFirstQuery';
import type { EntryListPage, EntryListRow } from './types';

export { ROW_CHUNK, type EntryListFilters };

export interface EntryListData {
  page: EntryListPage | undefined;
  rows: ReadonlyMap<number, EntryListRow>;
  loading: boolean;
  error: string | undefined;
  selected: ReadonlySet<string>;
  /** The filters `page` answers, as `filtersKey` writes them. */
  answered: string;
}

const chunkOf = (index: number) => Math.floor(index / ROW_CHUNK);

/** Two sets of filters are the same query when their keys are equal. */
export const filtersKey = (filters: EntryListFilters) => JSON.stringify(filters);

export class EntryListStore extends PageState<EntryListData> {
  private filters: EntryListFilters | undefined;
  private key = '';
  private generation = 0;
  private readonly requested = new Set<number>();
  private range: [number, number] = [0, ROW_CHUNK - 1];
  /** Rows answered for the current generation, so a reload finishing later keeps the windows fetched meanwhile. */
  private answeredRows = new Map<number, EntryListRow>();

  constructor() {
    super({ page: undefined, rows: new Map(), loading: true, error: undefined, selected: new Set(), answered: '' });
  }

  /** The filters the last answer was asked for (what reorder and batch operations work on). */
  get query(): EntryListFilters | undefined {
    return this.filters;
  }

  /** New filters start from the top; the same filters again change nothing. */
  setFilters(filters: EntryListFilters): void {
    const key = filtersKey(filters);
    if (key === this.key) return;
    this.key = key;
    this.filters = filters;
    // The rows on screen stay the ones asked for: a new sort or filter keeps the scroll position.
    void this.reload(true);
  }

  /** Asks again for the chunks on screen (after a write or a change event), keeping them shown meanwhile. */
  refresh(): Promise<void> {
    return this.reload(false);
  }

  /** Makes sure the rows from `first` to `last` are loaded or on their way. */
  ensureRows(first: number, last: number): void {
    this.range = [first, last];
    const filters = this.filters;
    const total = this.state.page?.total ?? 0;
    if (!filters || total === 0) return;
    const generation = this.generation;
    for (let c = chunkOf(Math.max(0, first)); c <= chunkOf(Math.min(last, total - 1)); c++) {
      if (this.requested.has(c)) continue;
      this.requested.add(c);
      entryList
        .query({ query: { ...filters, offset: c * ROW_CHUNK, limit: ROW_CHUNK } })
        .then((page) => {
          if (generation !== this.generation) return;
          this.answeredRows = withRows(this.answeredRows, page.rows);
          this.set({ ...this.state, rows: withRows(this.state.rows, page.rows), page: page.total === total ? this.state.page : page });
        })
        .catch((error: unknown) => {
          this.requested.delete(c);
          console.warn('[EntryList] rows failed:', error);
        });
    }
  }

  toggle(id: string, on?: boolean): void {
    const selected = new Set(this.state.selected);
    if (on ?? !selected.has(id)) selected.add(id);
    else selected.delete(id);
    this.set({ ...this.state, selected });
  }

  select(ids: Iterable<string>): void {
    this.set({ ...this.state, selected: new Set(ids) });
  }

  /** Every displayed entry, asked of the core (the page holds only the rows on screen). */
  async selectAllDisplayed(): Promise<void> {
    if (!this.filters) return;
    this.select(await entryList.displayedIds({ query: this.filters }));
  }

  private async reload(fresh: boolean): Promise<void> {
    const filters = this.filters;
    if (!filters) return;
    const key = this.key;
    const generation = ++this.generation;
    this.requested.clear();
    this.answeredRows = new Map();
    if (fresh) this.set({ ...this.state, loading: true, error: undefined });
    const sent = [...this.state.selected];
    const [first, last] = this.range;
    const chunks = new Set<number>([0]);
    for (let c = chunkOf(Math.max(0, first)); c <= chunkOf(Math.max(0, last)); c++) chunks.add(c);
    // On their way: the list asking for its window meanwhile must not ask twice.
    for (const c of chunks) this.requested.add(c);
    try {
      const query = headQuery(filters, sent);
      // The route may have asked this very question while the page's code was loading.
      const head = await (earlyAnswers.take<EntryListPage>(earlyEntryListKey(query)) ?? entryList.query({ query }));
      if (generation !== this.generation) return;
      const rest = [...chunks].filter((c) => c > 0 && c * ROW_CHUNK < head.total);
      const more = await Promise.all(
        rest.map((c) => entryList.query({ query: { ...filters, offset: c * ROW_CHUNK, limit: ROW_CHUNK } })),
      );
      if (generation !== this.generation) return;
      let rows = withRows(this.answeredRows, head.rows);
      for (const page of more) rows = withRows(rows, page.rows);
      this.answeredRows = rows;
      // Ids selected after the request went out are kept; those sent and no longer displayed go.
      const kept = new Set(head.selectedIds);
      const asked = new Set(sent);
      const selected = new Set([...this.state.selected].filter((id) => kept.has(id) || !asked.has(id)));
      this.set({ page: head, rows, loading: false, error: undefined, selected, answered: key });
    } catch (error) {
      if (generation !== this.generation) return;
      console.warn('[EntryList] load failed:', error);
      const code = (error as { code?: string }).code;
      this.set({ ...this.state, page: undefined, rows: new Map(), loading: false, error: code ?? 'ENTRY_LIST_LOAD_FAILED', answered: key });
    }
  }
}

function withRows(rows: ReadonlyMap<number, EntryListRow>, add: EntryListRow[]): Map<number, EntryListRow> {
  const next = new Map(rows);
  for (const row of add) next.set(row.position, row);
  return next;
}
