// The shapes the entry list page exchanges with the core.

export type EntryListScope = 'all' | 'recent' | 'favorites';
export type EntryListSortMode = 'custom' | 'updated' | 'created' | 'title';
export type FieldFilterOperator = 'equals' | 'includes' | 'gt' | 'gte' | 'lt' | 'lte' | 'empty' | 'notEmpty';

export interface FieldFilterInput {
  op: FieldFilterOperator;
  value?: string;
}

/** What the page asks for: the address's filters, the page state's filters and one window of rows. */
export interface EntryListQueryInput {
  worldId: string;
  moduleId?: string;
  scope?: string;
  q?: string;
  tag?: string;
  refModule?: string;
  refField?: string;
  refTarget?: string;
  treeFolderId?: string;
  fieldFilters?: Record<string, FieldFilterInput>;
  sortMode?: string;
  offset?: number;
  limit?: number;
  selectedIds?: string[];
}

export interface EntryListRow {
  id: string;
  title: string;
  summary: string;
  tags: string[];
  moduleId: string;
  moduleName: string;
  tone: string;
  roleLabel: string | null;
  highlighted: boolean;
  isFavorite: boolean;
  updatedAt: string;
  createdAt: string;
  sortOrder: number | null;
  position: number;
}

export interface EntryListModuleOption {
  id: string;
  name: string;
  tone: string;
  count: number;
}

export interface EntryChoice {
  id: string;
  label: string;
}

export interface EntryListFilterField {
  key: string;
  label: string;
  type: string;
  control: 'entryRef' | 'select' | 'number' | 'text';
  options?: string[];
  choices?: EntryChoice[];
}

export interface EntryListReferenceField {
  key: string;
  moduleId: string;
  fieldKey: string;
  label: string;
}

export interface EntryListTreeEntry {
  entryId: string;
  title: string;
}

export interface EntryListTreeFolder {
  id: string;
  title: string;
  path: string;
  depth: number;
  representative: EntryListTreeEntry | null;
  entries: EntryListTreeEntry[];
  hiddenCount: number;
  count: number;
  folders: EntryListTreeFolder[];
}

export interface EntryListTreePanel {
  folders: EntryListTreeFolder[];
  uncategorized: { id: string; title: string; entries: EntryListTreeEntry[]; hiddenCount: number; count: number } | null;
  folderCount: number;
}

export interface EntryListState {
  moduleId: string | null;
  scope: EntryListScope;
  q: string;
  tag: string;
  refModule: string | null;
  refField: string | null;
  refTarget: string | null;
  treeFolderId: string | null;
  treeFolderTitle: string;
  fieldFilters: Record<string, { op: FieldFilterOperator; value: string }>;
  sortMode: EntryListSortMode;
}

export interface EntryListPage {
  worldId: string;
  worldName: string;
  state: EntryListState;
  total: number;
  offset: number;
  rows: EntryListRow[];
  modules: EntryListModuleOption[];
  filterFields: EntryListFilterField[];
  referenceFields: EntryListReferenceField[];
  referenceTargets: EntryChoice[];
  tree: EntryListTreePanel | null;
  folderChoices: EntryChoice[];
  activeFilter: boolean;
  hasEntries: boolean;
  visibleModuleCount: number;
  selectedIds: string[];
}

/** One window of rows only, for the windows fetched while the list scrolls. */
export interface EntryListRowsWindow {
  worldId: string;
  state: EntryListState;
  total: number;
  offset: number;
  rows: EntryListRow[];
}

export interface EntryListWriteResult {
  count: number;
  ids: string[];
}

/** The current result as a readable HTML document, made by the core. */
export interface EntryResultExport {
  fileName: string;
  html: string;
  count: number;
}
