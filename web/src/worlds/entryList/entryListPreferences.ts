// What the entry list remembers on this device: the sort mode per world and the flat or tree structure
// per world and module; the card or compact view goes through the shared view preference.
import { LocalPreferences, localPreferences } from '../../store/localPreferences';
import type { EntryListSortMode } from './types';

export const SORT_MODES: readonly EntryListSortMode[] = ['custom', 'updated', 'created', 'title'];
export const DEFAULT_SORT_MODE: EntryListSortMode = 'updated';
export type StructureMode = 'flat' | 'tree';

export const sortModeKey = (worldId: string) => `lorekeep:entry-list-sort-mode:${worldId}`;
export const structureModeKey = (worldId: string, moduleId: string) =>
  `lorekeep:entry-structure-view-mode:${worldId}:${moduleId}`;

/** A stored value other than the four modes counts as absent. */
export function readSortMode(worldId: string, prefs: LocalPreferences = localPreferences): EntryListSortMode {
  const stored = prefs.getString(sortModeKey(worldId), '');
  return (SORT_MODES as readonly string[]).includes(stored) ? (stored as EntryListSortMode) : DEFAULT_SORT_MODE;
}

export function writeSortMode(worldId: string, mode: EntryListSortMode, prefs: LocalPreferences = localPreferences): void {
  prefs.setString(sortModeKey(worldId), mode);
}

/**
 * Without an active module the list is flat. Otherwise the stored choice for this world and module,
 * else tree when the module's tree has anything in it, else flat.
 */
export function readStructureMode(
  worldId: string,
  moduleId: string | null | undefined,
  moduleHasTree: boolean,
  prefs: LocalPreferences = localPreferences,
): StructureMode {
  if (!moduleId) return 'flat';
  const stored = prefs.getString(structureModeKey(worldId, moduleId), '');
  if (stored === 'tree' || stored === 'flat') return stored;
  return moduleHasTree ? 'tree' : 'flat';
}

/** Tree needs an active module; without one the choice stays flat and nothing is stored. */
export function writeStructureMode(
  worldId: string,
  moduleId: string | null | undefined,
  mode: StructureMode,
  prefs: LocalPreferences = localPreferences,
): StructureMode {
  if (!moduleId) return 'flat';
  prefs.setString(structureModeKey(worldId, moduleId), mode);
  return mode;
}
