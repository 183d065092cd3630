// The entry list's address: the filters it carries (moduleId, scope, q, tag, refModule, refField,
// refTarget), the addresses the page's filter buttons open, and the address a corrected state asks for.
import type { EntryListState } from './types';

export const ADDRESS_KEYS = ['moduleId', 'scope', 'q', 'tag', 'refModule', 'refField', 'refTarget'] as const;
export type AddressKey = (typeof ADDRESS_KEYS)[number];
export type AddressFilters = Record<AddressKey, string>;

/** The core refuses filter texts longer than this many UTF-16 units; longer address values are cut. */
export const MAX_FILTER_TEXT = 200;

/** Trimmed and cut to the bound without splitting a character made of two units. */
export function boundedText(value: string | null | undefined): string {
  const trimmed = (value ?? '').trim();
  if (trimmed.length <= MAX_FILTER_TEXT) return trimmed;
  let out = '';
  for (const ch of trimmed) {
    if (out.length + ch.length > MAX_FILTER_TEXT) break;
    out += ch;
  }
  return out.trim();
}

/** The address's filters, each trimmed and bounded; a missing one is "". */
export function readAddress(params: URLSearchParams): AddressFilters {
  const out = {} as AddressFilters;
  for (const key of ADDRESS_KEYS) out[key] = boundedText(params.get(key));
  return out;
}

/** The query string of the filters: empty values and the scope "all" are left out, in a fixed order. */
export function addressSearch(filters: Partial<AddressFilters>): string {
  const params = new URLSearchParams();
  for (const key of ADDRESS_KEYS) {
    const value = filters[key]?.trim();
    if (!value || (key === 'scope' && value === 'all')) continue;
    params.set(key, value);
  }
  const text = params.toString();
  return text ? `?${text}` : '';
}

/** Choosing a module (or "全部类型" with ""): keeps q, the scope and the tag. */
export function moduleAddress(current: AddressFilters, moduleId: string): Partial<AddressFilters> {
  return { moduleId, scope: current.scope, q: current.q, tag: current.tag };
}

/** Choosing a reference field: its module becomes the active one and the target is chosen anew. */
export function referenceFieldAddress(current: AddressFilters, moduleId: string, fieldKey: string): Partial<AddressFilters> {
  return { ...current, moduleId, refModule: moduleId, refField: fieldKey, refTarget: '' };
}

export function referenceTargetAddress(current: AddressFilters, targetId: string): Partial<AddressFilters> {
  return { ...current, refTarget: targetId };
}

/** Clearing the reference filter keeps q, the scope, the module and the tag. */
export function clearReferenceAddress(current: AddressFilters): Partial<AddressFilters> {
  return { q: current.q, scope: current.scope, moduleId: current.moduleId, tag: current.tag };
}

/** The address's filters as the core corrected them (a hidden module, a field or target that is gone). */
export function correctedAddress(state: EntryListState): AddressFilters {
  return {
    moduleId: state.moduleId ?? '',
    scope: state.scope === 'all' ? '' : state.scope,
    q: state.q,
    tag: state.tag,
    refModule: state.refModule ?? '',
    refField: state.refField ?? '',
    refTarget: state.refTarget ?? '',
  };
}

/**
 * The query string to replace the address with when the core corrected what it named, or undefined
 * when the address already says what the page shows. Values are compared as the address would carry
 * them, so an address that only differs in order or in a scope written "all" is left alone.
 */
export function correctionFor(params: URLSearchParams, state: EntryListState): string | undefined {
  const wanted = addressSearch(correctedAddress(state));
  const present = addressSearch(readAddress(params));
  const raw = ADDRESS_KEYS.some((key) => params.has(key) && params.get(key) !== (readAddress(params)[key] || null));
  return wanted !== present || raw ? wanted : undefined;
}
