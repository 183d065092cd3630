// The reference picker's tree from the core's module trees: one branch per module, its folders as the
// core nested them (a folder's main entry first), the "未归类" entries last. Folders that hold no
// candidate anywhere below are left out, so a search shows only the way to what it found.

export interface PickerNode {
  key: string;
  title: string;
  kind: 'module' | 'folder' | 'entry';
  entryId?: string;
  /** The folder's main entry. */
  main?: boolean;
  children?: PickerNode[];
}

interface TreeEntry {
  entryId?: unknown;
  title?: unknown;
}

interface TreeFolder {
  id?: unknown;
  title?: unknown;
  mainEntry?: TreeEntry | null;
  entries?: TreeEntry[];
  folders?: TreeFolder[];
}

export interface PickerModule {
  moduleId: string;
  name: string;
  tree: Record<string, unknown>;
}

const text = (v: unknown): string => (typeof v === 'string' ? v : '');
export const entryKey = (entryId: string) => `entry:${entryId}`;

function entryNode(entry: TreeEntry, main: boolean): PickerNode | null {
  const entryId = text(entry.entryId);
  if (!entryId) return null;
  return { key: entryKey(entryId), title: text(entry.title).trim() || '未命名设定', kind: 'entry', entryId, ...(main ? { main } : {}) };
}

function folderNode(moduleId: string, folder: TreeFolder, seen: Set<string>): PickerNode | null {
  const id = text(folder.id);
  const key = `folder:${moduleId}:${id}`;
  // Imported trees can name a folder twice; it is shown once.
  if (seen.has(key)) return null;
  seen.add(key);
  const children = [
    ...(folder.mainEntry ? [entryNode(folder.mainEntry, true)] : []),
    ...(Array.isArray(folder.entries) ? folder.entries.map((e) => entryNode(e, false)) : []),
    ...(Array.isArray(folder.folders) ? folder.folders.map((f) => folderNode(moduleId, f, seen)) : []),
  ].filter((n): n is PickerNode => n !== null);
  if (children.length === 0) return null;
  return { key, title: text(folder.title).trim() || '未命名分类', kind: 'folder', children };
}

/** The tree nodes of the picker's modules, and the keys of every branch (all open while searching). */
export function pickerTree(modules: PickerModule[]): { nodes: PickerNode[]; branchKeys: string[] } {
  const nodes: PickerNode[] = [];
  for (const m of modules) {
    const tree = m.tree as { folders?: TreeFolder[]; uncategorized?: TreeFolder | null };
    const seen = new Set<string>();
    const children = [
      ...(Array.isArray(tree.folders) ? tree.folders : []),
      ...(tree.uncategorized ? [tree.uncategorized] : []),
    ]
      .map((f) => folderNode(m.moduleId, f, seen))
      .filter((n): n is PickerNode => n !== null);
    if (children.length > 0) nodes.push({ key: `module:${m.moduleId}`, title: m.name.trim() || '未命名分类', kind: 'module', children });
  }
  const branchKeys: string[] = [];
  const walk = (list: PickerNode[]) => {
    for (const n of list) {
      if (n.kind === 'entry') continue;
      branchKeys.push(n.key);
      walk(n.children ?? []);
    }
  };
  walk(nodes);
  return { nodes, branchKeys };
}
