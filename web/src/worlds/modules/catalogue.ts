// The module editor's catalogue from the core (field types with their rules, tones, date settings,
// templates, the blank new-field form), read once per page load and shared by the editor's parts.
import { useEffect, useState } from 'react';
import { moduleSchema } from '../../api';
import type { FieldTypeRule, ModuleSchemaCatalogue } from './types';

let pending: Promise<ModuleSchemaCatalogue> | undefined;

export function loadCatalogue(): Promise<ModuleSchemaCatalogue> {
  pending ??= moduleSchema.catalogue().catch((error: unknown) => {
    pending = undefined;
    throw error;
  });
  return pending;
}

export function useCatalogue(): ModuleSchemaCatalogue | undefined {
  const [catalogue, setCatalogue] = useState<ModuleSchemaCatalogue>();
  useEffect(() => {
    let live = true;
    loadCatalogue().then(
      (c) => live && setCatalogue(c),
      (error: unknown) => console.warn('[ModuleSchemaEditor] catalogue failed:', error),
    );
    return () => {
      live = false;
    };
  }, []);
  return catalogue;
}

export function typeRule(catalogue: ModuleSchemaCatalogue, type: string): FieldTypeRule | undefined {
  return catalogue.fieldTypes.find((t) => t.value === type);
}

/** The type picker's choices in picker order, without the rule flags (which a select would pass on). */
export function typeOptions(catalogue: ModuleSchemaCatalogue): { value: string; label: string }[] {
  return catalogue.fieldTypes.map(({ value, label }) => ({ value, label }));
}

export function labelOf(list: { value: string; label: string }[], value: string | undefined): string {
  return list.find((i) => i.value === (value ?? ''))?.label ?? value ?? '';
}
