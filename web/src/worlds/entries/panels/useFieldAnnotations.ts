// What the field cards need from the annotations: each field's count and the "批注" button's action,
// only for a stored entry.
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
