// The timeline's eleven per-world preferences in local storage: eight under
// "lorekeep:timeline:{setting}:{worldId}" and three under keys of their own. A stored value outside its
// list counts as the default; each setter stores at once.
import type { TimelinePreferences } from './types';

type Key = keyof TimelinePreferences;

interface Setting {
  key: Key;
  storageKey: (worldId: string) => string;
  read: (raw: string | null) => TimelinePreferences[Key];
  write: (value: TimelinePreferences[Key]) => string;
}

const oneOf =
  <T extends string>(values: readonly T[]) =>
  (raw: string | null): T =>
    raw !== null && (values as readonly string[]).includes(raw) ? (raw as T) : values[0];
const flag = (fallback: boolean) => (raw: string | null) => (raw === 'true' ? true : raw === 'false' ? false : fallback);
const plain = (value: unknown) => String(value);
const named = (name: string) => (worldId: string) => `lorekeep:timeline:${name}:${worldId}`;

function moduleIds(raw: string | null): string[] {
  if (!raw) return [];
  try {
    const parsed: unknown = JSON.parse(raw);
    return Array.isArray(parsed) ? parsed.filter((id): id is string => typeof id === 'string') : [];
  } catch {
    return [];
  }
}

/** In the order the page restores them. */
const SETTINGS: Setting[] = [
  { key: 'viewMode', storageKey: named('view-mode'), read: oneOf(['river', 'compare', 'chronicle', 'cards'] as const), write: plain },
  { key: 'direction', storageKey: named('direction'), read: oneOf(['asc', 'desc'] as const), write: plain },
  { key: 'laneMode', storageKey: named('lane-mode'), read: oneOf(['auto', 'module', 'timeType'] as const), write: plain },
  { key: 'compareMode', storageKey: named('compare-mode'), read: oneOf(['module', 'tone', 'relatedEntry', 'era'] as const), write: plain },
  {
    key: 'importanceFilter',
    storageKey: named('importance-filter'),
    read: oneOf(['all', 'none', 'primary', 'secondary', 'tertiary'] as const),
    write: plain,
  },
  { key: 'highlightOnly', storageKey: named('highlight-only'), read: flag(false), write: plain },
  { key: 'moduleDisplayMode', storageKey: named('module-display-mode'), read: oneOf(['auto', 'manual'] as const), write: plain },
  { key: 'selectedModuleIds', storageKey: named('selected-module-ids'), read: moduleIds, write: (v) => JSON.stringify(v) },
  {
    key: 'displayCount',
    storageKey: (w) => `lorekeep:timeline-display-count:${w}`,
    read: oneOf(['auto', '1', '2', '3', '4'] as const),
    write: plain,
  },
  { key: 'showHolidays', storageKey: (w) => `lorekeep:timeline-show-holidays:${w}`, read: flag(true), write: plain },
  { key: 'showEraBands', storageKey: (w) => `lorekeep:timeline-show-era-bands:${w}`, read: flag(true), write: plain },
];

function storedValue(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function readPreferences(worldId: string): TimelinePreferences {
  const out = {} as Record<Key, unknown>;
  for (const s of SETTINGS) out[s.key] = s.read(storedValue(s.storageKey(worldId)));
  return out as unknown as TimelinePreferences;
}

/** Stores the changed settings at once. */
export function writePreferences(worldId: string, patch: Partial<TimelinePreferences>): void {
  for (const s of SETTINGS) {
    if (!(s.key in patch)) continue;
    try {
      localStorage.setItem(s.storageKey(worldId), s.write(patch[s.key] as TimelinePreferences[Key]));
    } catch {
      // Storage full or blocked: the page keeps the value for this visit.
    }
  }
}

export const DEFAULT_PREFERENCES: TimelinePreferences = readPreferencesFrom(() => null);

function readPreferencesFrom(get: (key: string) => string | null): TimelinePreferences {
  const out = {} as Record<Key, unknown>;
  for (const s of SETTINGS) out[s.key] = s.read(get(s.storageKey('')));
  return out as unknown as TimelinePreferences;
}
