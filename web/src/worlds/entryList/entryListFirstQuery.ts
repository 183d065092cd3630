// The entry list's query as the page builds it, shared with the route's loader: the loader asks the
// core for the first rows while the page's code downloads, and the page takes that answer only when
// it would have asked exactly the same question.
import { readAddress } from './entryListAddress';
import type { FieldFilters } from './entryListFormat';
import { readSortMode } from './entryListPreferences';
import type { EntryListQueryInput, EntryListSortMode } from './types';

/** Rows per request; the core answers at most 200 per call. */
export const ROW_CHUNK = 100;

/** The filters of one query, without the window of rows. */
export type EntryListFilters = Omit<EntryListQueryInput, 'offset' | 'limit' | 'selectedIds'>;

/** The page's own choices beside the address. */
export interface EntryListOwnFilters {
  treeFolderId: string;
  fieldFilters: FieldFilters;
  sortMode: EntryListSortMode;
}

export function entryListFilters(worldId: string, params: URLSearchParams, own: EntryListOwnFilters): EntryListFilters {
  return { worldId, ...readAddress(params), treeFolderId: own.treeFolderId, fieldFilters: own.fieldFilters, sortMode: own.sortMode };
}

/** The request for the first rows of a query, with the selection the page holds. */
export function headQuery(filters: EntryListFilters, selectedIds: string[]): EntryListQueryInput {
  return { ...filters, offset: 0, limit: ROW_CHUNK, selectedIds };
}

/** What a page just opened on this address asks first: no field filters, no folder, the stored sort. */
export function openingQuery(worldId: string, params: URLSearchParams): EntryListQueryInput {
  return headQuery(entryListFilters(worldId, params, { treeFolderId: '', fieldFilters: {}, sortMode: readSortMode(worldId) }), []);
}

export const earlyEntryListKey = (query: EntryListQueryInput) => `entryList.query:${JSON.stringify(query)}`;
