// Plain changes of the draft that need no rule: setting a text, a switch or a choice on the module or
// on one field. The core normalises all of them when the draft is saved or checked.
import type { FieldDefinition } from '../../store/records';
import type { ModuleDraft } from './types';

export type FieldPatch = Partial<Omit<FieldDefinition, 'id' | 'key' | 'type' | 'order'>>;

export function patchModule(patch: Partial<Omit<ModuleDraft, 'fields' | 'worldId' | 'isSystem'>>) {
  return (draft: ModuleDraft): ModuleDraft => ({ ...draft, ...patch });
}

export function patchCapability(key: string, on: boolean) {
  return (draft: ModuleDraft): ModuleDraft => ({ ...draft, capabilities: { ...draft.capabilities, [key]: on } });
}

export function patchField(fieldId: string, patch: FieldPatch) {
  return (draft: ModuleDraft): ModuleDraft => ({
    ...draft,
    fields: draft.fields.map((f) => (f.id === fieldId ? { ...f, ...patch } : f)),
  });
}
