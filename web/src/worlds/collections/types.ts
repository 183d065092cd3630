// What the setting packs operations of the core return.
export interface CollectionRow {
  id: string;
  title: string;
  level: number;
  indent: number;
  directCount: number;
  totalCount: number;
  hasChildren: boolean;
  collapsed: boolean;
  ancestorIds: string[];
}

export interface CollectionPreviewLine {
  key: string;
  kind: 'folder' | 'entry';
  id: string;
  title: string;
  level: number;
  moduleName: string | null;
}

export interface CollectedEntry {
  entryId: string;
  nodeId: string;
  title: string;
  moduleName: string;
  folderTitle: string;
  updatedAt: string;
}

export interface CollectionChild {
  nodeId: string;
  kind: 'folder' | 'entry';
  title: string;
  line: string;
  pinned: boolean;
}

export interface CollectionDetail {
  id: string;
  title: string;
  parentId: string | null;
  path: string[];
  ancestorIds: string[];
  description: string;
  mainEntry: { id: string; title: string; moduleName: string } | null;
  directCount: number;
  totalCount: number;
  preview: CollectionPreviewLine[];
  /** The preview's lines in all; the core sends the first 500. */
  previewTotal: number;
  collected: CollectedEntry[];
  /** The collected entries in all; the core sends the first 500. */
  collectedTotal: number;
  children: CollectionChild[];
}

export interface CollectionsView {
  entryCount: number;
  folderCount: number;
  rows: CollectionRow[];
  parentChoices: { id: string; label: string }[];
  selectedId: string | null;
  detail: CollectionDetail | null;
}

export interface CollectionEntryChoice {
  id: string;
  title: string;
  moduleName: string;
  summary: string;
  updatedAt: string;
  score?: number;
}

export interface CollectionEntryChoices {
  total: number;
  items: CollectionEntryChoice[];
}

export interface GenerationCandidates {
  folderId: string;
  mainEntry: { id: string; title: string } | null;
  candidates: { entryId: string; title: string; moduleName: string; labels: string[] }[];
}
