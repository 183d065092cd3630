// What the core answers for the entry editor's folder and annotation panels.
import type { Annotation } from '../../../store/records';

export interface FolderPanelFolder {
  id: string;
  title: string;
  parentId: string | null;
  /** Titles from the root joined by " / ". */
  path: string;
  depth: number;
  mainEntryId: string | null;
  /** The main entry's title, "已删除条目" when it is gone, null without one. */
  mainEntryTitle: string | null;
  current: boolean;
  /** The edited entry is this folder's main entry. */
  entryIsMain: boolean;
}

export interface FolderPanel {
  entryStored: boolean;
  currentFolderId: string | null;
  /** The current folder's path, "已删除分类" for a folder that is gone, null when uncategorised. */
  currentPath: string | null;
  folders: FolderPanelFolder[];
}

export interface FolderPanelChange {
  /** Whether the write changed anything ("created", "updated", "deleted") or not (""). */
  action: string;
  panel: FolderPanel;
}

export interface AnnotationPanel {
  annotations: Annotation[];
  openCount: number;
  resolvedCount: number;
  fieldCounts: Record<string, number>;
  careerCount: number;
  entryCount: number;
}

export interface AnnotationPanelChange {
  annotation: Annotation | null;
  action: string;
  panel: AnnotationPanel;
}
