// The entry list's query: the address's filters with the page's own (field filters, tree folder, sort
// mode), sent to the core through the page's store; addresses the core corrected are rewritten, the
// flat or tree structure is restored per module, and the list reloads on the world's change events.
import { useCallback, useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import * as address from './entryListAddress';
import type { FieldFilters } from './entryListFormat';
import { readSortMode, readStructureMode, writeSortMode, writeStructureMode, type StructureMode } from './entryListPreferences';
import { entryListFilters } from './entryListFirstQuery';
import { EntryListStore, filtersKey, type EntryListFilters } from './EntryListStore';
import type { EntryListSortMode } from './types';

export function useEntryListQuery(worldId: string) {
  const [params, setParams] = useSearchParams();
  const navigate = useNavigate();
  const store = useMemo(() => new EntryListStore(), []);
  const data = useSyncExternalStore(store.subscribe, store.getState);
  const filters = address.readAddress(params);

  const [fieldFilters, setFieldFilters] = useState<FieldFilters>({});
  const [treeFolderId, setTreeFolderId] = useState('');
  const [sortMode, setSortMode] = useState<EntryListSortMode>(() => readSortMode(worldId));
  const [structure, setStructure] = useState<StructureMode>('flat');

  // The sort mode belongs to each world.
  useEffect(() => {
    setSortMode(readSortMode(worldId));
  }, [worldId]);

  // A new module starts without field filters or a tree folder.
  const moduleKey = `${worldId}\u0000${filters.moduleId}`;
  const [seenModule, setSeenModule] = useState(moduleKey);
  if (seenModule !== moduleKey) {
    setSeenModule(moduleKey);
    setFieldFilters({});
    setTreeFolderId('');
  }

  const query: EntryListFilters = entryListFilters(worldId, params, { treeFolderId, fieldFilters, sortMode });
  const queryKey = filtersKey(query);
  useEffect(() => {
    if (worldId) store.setFilters(JSON.parse(queryKey) as EntryListFilters);
  }, [queryKey, store, worldId]);

  useEffect(() => subscribeCoalesced({ worldId: () => worldId, onReload: () => void store.refresh() }), [store, worldId]);

  const page = data.page && data.page.worldId === worldId ? data.page : undefined;

  // Addresses naming a hidden module, a missing field or target are corrected without a word.
  const current = data.answered === queryKey;
  useEffect(() => {
    if (!page || !current) return;
    const corrected = address.correctionFor(params, page.state);
    if (corrected !== undefined) setParams(new URLSearchParams(corrected), { replace: true });
    if (treeFolderId && !page.state.treeFolderId) setTreeFolderId('');
  }, [page, current, params, setParams, treeFolderId]);

  // The structure is remembered per module; a module whose tree holds folders opens as a tree.
  const activeModule = page?.state.moduleId ?? '';
  const hasTree = (page?.tree?.folderCount ?? 0) > 0;
  const restoredFor = useRef('');
  useEffect(() => {
    if (!page || !current) return;
    const key = `${worldId}\u0000${activeModule}`;
    if (restoredFor.current === key) return;
    restoredFor.current = key;
    const mode = readStructureMode(worldId, activeModule, hasTree);
    setStructure(mode);
    if (mode === 'flat') setTreeFolderId('');
  }, [page, current, worldId, activeModule, hasTree]);

  const go = useCallback((next: Partial<address.AddressFilters>) => setParams(new URLSearchParams(address.addressSearch(next))), [setParams]);
  const onSearch = useCallback((q: string) => go({ ...address.readAddress(params), q: address.boundedText(q) }), [go, params]);
  const clearAll = () => {
    setFieldFilters({});
    setTreeFolderId('');
    navigate(`/world/${encodeURIComponent(worldId)}/entries`);
  };
  const changeSort = (mode: EntryListSortMode) => {
    setSortMode(mode);
    writeSortMode(worldId, mode);
  };
  const changeStructure = (mode: StructureMode) => {
    const next = writeStructureMode(worldId, activeModule, mode);
    setStructure(next);
    if (next === 'flat') setTreeFolderId('');
  };
  const chooseFolder = (folderId: string) => {
    if (folderId && structure === 'flat' && activeModule) changeStructure('tree');
    setTreeFolderId(folderId);
  };

  return {
    store, data, page, params, go, onSearch, clearAll, activeModule,
    fieldFilters, setFieldFilters, treeFolderId, setTreeFolderId,
    sortMode, changeSort, structure, changeStructure, chooseFolder,
  };
}
