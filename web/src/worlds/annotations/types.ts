// What the annotation board of the core returns.
export interface AnnotationBoardItem {
  id: string;
  kind: string;
  kindLabel: string;
  status: string;
  statusLabel: string;
  content: string;
  targetType: string;
  targetId: string;
  targetTitle: string;
  targetLine: string;
  fieldLabel: string | null;
  locate: string;
  createdAt: string;
  updatedAt: string;
}

export interface AnnotationBoardView {
  counts: { open: number; resolved: number; all: number };
  status: 'open' | 'resolved' | 'all';
  kind: string;
  kinds: { value: string; label: string }[];
  items: AnnotationBoardItem[];
}
