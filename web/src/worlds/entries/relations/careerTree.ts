// The career picker's tree: one open node per module, its folders and entries as the core assembled
// them; only entries can be chosen.
import type { ModuleEntryTreeEntry, ModuleEntryTreeFolder } from '../../../store/moduleEntryTree';
import type { CareerTargets } from './types';

export interface CareerTreeNode {
  value: string;
  title: string;
  selectable: boolean;
  children?: CareerTreeNode[];
}

const entryNode = (e: ModuleEntryTreeEntry): CareerTreeNode => ({ value: e.entryId, title: e.title || '未命名设定', selectable: true });

function folderNode(moduleId: string, folder: ModuleEntryTreeFolder): CareerTreeNode {
  const entries = [...(folder.mainEntry ? [folder.mainEntry] : []), ...folder.entries];
  return {
    value: `folder:${moduleId}:${folder.id}`,
    title: folder.title,
    selectable: false,
    children: [...folder.folders.map((f) => folderNode(moduleId, f)), ...entries.map(entryNode)],
  };
}

export function careerTreeData(targets: CareerTargets | null): CareerTreeNode[] {
  return (targets?.modules ?? []).map((m) => ({
    value: `module:${m.moduleId}`,
    title: m.name,
    selectable: false,
    children: [
      ...m.tree.folders.map((f) => folderNode(m.moduleId, f)),
      ...(m.tree.uncategorized
        ? [{ value: `folder:${m.moduleId}:${m.tree.uncategorized.id}`, title: m.tree.uncategorized.title, selectable: false,
             children: m.tree.uncategorized.entries.map(entryNode) }]
        : []),
    ],
  }));
}

/** The keys of the module nodes, which start open. */
export const moduleKeys = (nodes: CareerTreeNode[]): string[] => nodes.map((n) => n.value);

/** What the picker shows once an entry is chosen: title · module, or 已选择未知条目. */
export function chosenCareerLabel(nodes: CareerTreeNode[], entryId: string): string {
  const find = (list: CareerTreeNode[]): CareerTreeNode | undefined => {
    for (const n of list) {
      if (n.selectable && n.value === entryId) return n;
      const inner = n.children && find(n.children);
      if (inner) return inner;
    }
    return undefined;
  };
  for (const module of nodes) {
    const hit = find(module.children ?? []);
    if (hit) return `${hit.title} · ${module.title}`;
  }
  return '已选择未知条目';
}
