// The library view as the page reads it: the core derives it from the stored world records, which
// are kept verbatim, so each world is read tolerantly before a card shows it.
import { isPlainObject, listOf, readWorld, textListOf, textOf } from '../store/recordReading';
import type { LibraryView, WorldCard } from './types';

function readCard(raw: Record<string, unknown>): WorldCard {
  return {
    world: readWorld(raw.world),
    isSample: raw.isSample === true,
    overviewUrl: textOf(raw.overviewUrl),
    resumeUrl: textOf(raw.resumeUrl),
    locationLabel: textOf(raw.locationLabel),
  };
}

export function readLibraryView(raw: unknown): LibraryView {
  const r = isPlainObject(raw) ? raw : {};
  const worlds = listOf(r.worlds).filter(isPlainObject).map(readCard);
  const count = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : worlds.length);
  return {
    worlds,
    recentIds: textListOf(r.recentIds),
    worldCount: count(r.worldCount),
    totalCount: count(r.totalCount),
    hasWorlds: typeof r.hasWorlds === 'boolean' ? r.hasWorlds : worlds.length > 0,
    hasSearchResults: typeof r.hasSearchResults === 'boolean' ? r.hasSearchResults : worlds.length > 0,
  };
}
