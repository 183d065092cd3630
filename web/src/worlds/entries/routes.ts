// Addresses of the entry pages.
import { NEW_ENTRY_ID } from './EntryEditorStore';

export const entryListRoute = (worldId: string, moduleId?: string) =>
  `/world/${encodeURIComponent(worldId)}/entries${moduleId ? `?moduleId=${encodeURIComponent(moduleId)}` : ''}`;
export const entryEditorRoute = (worldId: string, entryId: string) =>
  `/world/${encodeURIComponent(worldId)}/entries/${encodeURIComponent(entryId)}`;
/** The editor starting a new entry of the module. */
export const newEntryRoute = (worldId: string, moduleId: string) =>
  `${entryEditorRoute(worldId, NEW_ENTRY_ID)}?moduleId=${encodeURIComponent(moduleId)}`;
/** The writing assistant with the entry brought along. */
export const writingRoute = (worldId: string, entryId: string) =>
  `/world/${encodeURIComponent(worldId)}/writing?entryId=${encodeURIComponent(entryId)}&source=entry-detail`;
/** The ecology sandbox focused on the entry. */
export const ecologyRoute = (worldId: string, entryId: string) =>
  `/world/${encodeURIComponent(worldId)}/ecology?focusEntryId=${encodeURIComponent(entryId)}`;
