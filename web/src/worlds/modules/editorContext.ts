// What the parts of the module editor share: the page's store, the core's catalogue, the world's
// modules, and the one way an edit is sent and its answer shown to the user.
import { createContext, useContext } from 'react';
import type { ModuleSchemaStore } from './ModuleSchemaStore';
import type { ModuleDraftEdit, ModuleRef, ModuleSchemaCatalogue } from './types';

export interface ModuleEditorContext {
  store: ModuleSchemaStore;
  catalogue: ModuleSchemaCatalogue;
  worldModules: ModuleRef[];
  /** Sends the edit to the core and shows its notice, warning or refusal; true when it was applied. */
  run: (edit: ModuleDraftEdit) => Promise<boolean>;
}

export const EditorContext = createContext<ModuleEditorContext | null>(null);

export function useEditor(): ModuleEditorContext {
  const context = useContext(EditorContext);
  if (!context) throw new Error('useEditor outside the module editor');
  return context;
}
