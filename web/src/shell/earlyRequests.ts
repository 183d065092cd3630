// The first questions a world's pages ask, started as soon as the address is known: by the boot script
// before the interface's code has loaded, and by the route loaders on later navigations. The pages take
// these answers through `earlyAnswers` when they would have asked the same.
import { entryList, workspace } from '../api';
import { earlyAnswers, earlyKeys } from '../api/earlyAnswers';
import { askMapEditor } from '../maps/earlyMapOpen';
import { earlyEntryListKey, openingQuery } from '../worlds/entryList/entryListFirstQuery';

export function askWorld(worldId: string): void {
  earlyAnswers.ask(earlyKeys.loadWorld(worldId), worldId, () => workspace.loadWorld({ worldId }));
}

export function askDashboard(worldId: string): void {
  earlyAnswers.ask(earlyKeys.dashboardView(worldId), worldId, () => workspace.dashboardView({ worldId }));
}

export function askEntryList(worldId: string, params: URLSearchParams): void {
  const query = openingQuery(worldId, params);
  earlyAnswers.ask(earlyEntryListKey(query), worldId, () => entryList.query({ query }));
}

// The workspace pages ("/world/{id}" and one page below it) and the focus pages that hold the world
// open (an entry, a module's structure). The map editor keeps no open world; it asks for its map and,
// once that names it, the map's picture.
const WORKSPACE = /^\/world\/([^/]+)(?:\/([^/]+))?\/?$/;
const FOCUS = /^\/world\/([^/]+)\/(?:entries\/[^/]+|modules\/[^/]+\/schema)\/?$/;
const MAP_EDITOR = /^\/world\/([^/]+)\/map\/([^/]+)\/edit\/?$/;

function worldIdOf(raw: string): string | undefined {
  try {
    return decodeURIComponent(raw) || undefined;
  } catch {
    return undefined;
  }
}

/** Asks what the page at this address shows first. */
export function askForAddress(pathname: string, search: string): void {
  const mapEditor = MAP_EDITOR.exec(pathname);
  if (mapEditor) {
    const worldId = worldIdOf(mapEditor[1]), mapId = worldIdOf(mapEditor[2]);
    if (worldId && mapId) askMapEditor(worldId, mapId);
    return;
  }
  const workspacePage = WORKSPACE.exec(pathname);
  const focusPage = workspacePage ? null : FOCUS.exec(pathname);
  const worldId = worldIdOf((workspacePage ?? focusPage)?.[1] ?? '');
  if (!worldId) return;
  askWorld(worldId);
  if (!workspacePage) return;
  const page = workspacePage[2];
  if (page === undefined) askDashboard(worldId);
  else if (page === 'entries') askEntryList(worldId, new URLSearchParams(search));
}
