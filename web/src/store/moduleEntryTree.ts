// The display structure of one module's entry tree as the core assembles it
// (moduleEntryTree.assemble); pages decide how to present it.

/** An entry shown in the tree, with its own (live) title. */
export interface ModuleEntryTreeEntry {
  entryId: string;
  /** The tree node that files the entry there; null for a main entry without a node in its folder. */
  nodeId: string | null;
  title: string;
}

export interface ModuleEntryTreeFolder {
  id: string;
  title: string;
  /** As stored; a folder whose parent is missing is nevertheless listed at the root. */
  parentId: string | null;
  /** Titles from the root down, joined by " / ". */
  path: string;
  depth: number;
  /** As stored; set without a mainEntry when it names an entry that no longer exists (or another folder claimed it). */
  linkedEntryId?: string;
  mainEntry: ModuleEntryTreeEntry | null;
  entries: ModuleEntryTreeEntry[];
  folders: ModuleEntryTreeFolder[];
}

export interface ModuleEntryTree {
  moduleId: string;
  folders: ModuleEntryTreeFolder[];
  /** The "未归类" pseudo-folder (id "__uncategorized__"), null when every entry is filed. */
  uncategorized: { id: '__uncategorized__'; title: string; entries: ModuleEntryTreeEntry[] } | null;
}
