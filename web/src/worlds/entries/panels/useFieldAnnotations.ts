// What the field cards and the career section need from the annotations: each one's count and its "批注"
// button's action, only for a stored entry.
import { useSyncExternalStore } from 'react';
import type { EntryAnnotationStore } from './EntryAnnotationStore';

export function useFieldAnnotations(annotations: EntryAnnotationStore, entryId: string | undefined) {
  const state = useSyncExternalStore(annotations.subscribe, annotations.getState);
  if (!entryId) return {};
  return {
    annotationCounts: state.panel?.fieldCounts ?? {},
    onAnnotate: (fieldKey: string) => annotations.focusField(fieldKey),
  };
}

/** The career section's "批注": its count and action, only for a stored entry. */
export function useCareerAnnotations(annotations: EntryAnnotationStore, entryId: string | undefined) {
  const state = useSyncExternalStore(annotations.subscribe, annotations.getState);
  if (!entryId) return undefined;
  return { count: state.panel?.careerCount ?? 0, onAnnotate: () => annotations.focusCareer() };
}
