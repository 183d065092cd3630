// Tolerant reading of stored records where a page shows them: records are kept verbatim, so one made
// by an import or an older version may lack a list or hold a text of another type. A missing or
// wrong-typed list reads as an empty list, a text as "", a map as {}; everything else stays as stored.
import type { Entry, Module, World } from './records';

type Raw = Record<string, unknown>;

export function isPlainObject(value: unknown): value is Raw {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function listOf<T = unknown>(value: unknown): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/** A list of texts: other items in it are dropped, as they cannot be shown as texts. */
export function textListOf(value: unknown): string[] {
  return listOf(value).filter((item): item is string => typeof item === 'string');
}

export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function mapOf<T = unknown>(value: unknown): Record<string, T> {
  return isPlainObject(value) ? (value as Record<string, T>) : {};
}

/** How one field of a record is read; undefined when the stored value can be shown as it is. */
type FieldRule = (value: unknown, present: boolean) => { value: unknown } | 'drop' | undefined;

const text: FieldRule = (v) => (typeof v === 'string' ? undefined : { value: '' });
const textList: FieldRule = (v) =>
  Array.isArray(v) && v.every((item) => typeof item === 'string') ? undefined : { value: textListOf(v) };
const map: FieldRule = (v) => (isPlainObject(v) ? undefined : { value: {} });
const recordList: FieldRule = (v) => (Array.isArray(v) && v.every(isPlainObject) ? undefined : { value: listOf(v).filter(isPlainObject) });
/** An optional text: kept when it is a text, left out when it is something else. */
const optionalText: FieldRule = (v, present) => (!present || typeof v === 'string' ? undefined : 'drop');
/** An optional field that is read by `rule` only when the record has it. */
const optional = (rule: FieldRule): FieldRule => (v, present) => (present ? rule(v, present) : undefined);

/**
 * Applies the rules; the stored object itself comes back when it needs nothing, so a well-formed
 * record keeps its identity (the workspace copy's fingerprints are cached per object).
 */
function readRecord<T>(raw: unknown, rules: Record<string, FieldRule>): T {
  const record = isPlainObject(raw) ? raw : {};
  let out: Raw | undefined = isPlainObject(raw) ? undefined : {};
  for (const [key, rule] of Object.entries(rules)) {
    const fix = rule(record[key], key in record);
    if (fix === undefined) continue;
    out ??= { ...record };
    if (fix === 'drop') delete out[key];
    else out[key] = fix.value;
  }
  return (out ?? record) as T;
}

const WORLD_RULES: Record<string, FieldRule> = {
  name: text,
  description: text,
  tags: textList,
  featureSettings: map,
  genre: optionalText,
  sourceId: optionalText,
  lastVisitedRoute: optionalText,
  lastVisitedAt: optionalText,
};

const MODULE_RULES: Record<string, FieldRule> = {
  name: text,
  description: text,
  colorTone: text,
  fields: recordList,
  icon: optionalText,
  groupName: optionalText,
  capabilities: optional(map),
};

const ENTRY_RULES: Record<string, FieldRule> = {
  title: text,
  summary: text,
  notes: text,
  tags: textList,
  fieldValues: map,
  eraIds: optional(textList),
};

export const readWorld = (raw: unknown): World => readRecord<World>(raw, WORLD_RULES);
export const readModule = (raw: unknown): Module => readRecord<Module>(raw, MODULE_RULES);
export const readEntry = (raw: unknown): Entry => readRecord<Entry>(raw, ENTRY_RULES);
