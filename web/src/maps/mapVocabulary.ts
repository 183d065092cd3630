// The map page's fixed vocabulary: drawing tools with their defaults, the 17 semantic types with
// their labels, the zoom bounds, the preference key of the map to reopen, and the feature search.
import type { MapFeature } from '../store/records';

export type Tool = 'select' | 'point' | 'line' | 'polygon';
export type Point = [number, number];

export const DRAW_TOOLS: { tool: Exclude<Tool, 'select'>; label: string; semantic: string; name: string; min: number }[] = [
  { tool: 'point', label: '点位', semantic: 'city', name: '新地点', min: 1 },
  { tool: 'line', label: '路线', semantic: 'road', name: '新路线', min: 2 },
  { tool: 'polygon', label: '区域', semantic: 'territory', name: '新区域', min: 3 },
];

export const SEMANTIC_TYPES: [string, string][] = [
  ['city', '城市'], ['capital', '首都'], ['town', '村镇'], ['ruin', '遗迹'], ['port', '港口'], ['country', '国家'],
  ['province', '省区'], ['territory', '地区'], ['river', '河流'], ['road', '道路'], ['sea_route', '航线'],
  ['migration_route', '迁徙路线'], ['battle_route', '战争路线'], ['danger_zone', '危险区'], ['biome', '生态区'],
  ['event_site', '事件地点'], ['custom', '自定义'],
];
const SEMANTIC_LABEL = new Map(SEMANTIC_TYPES);

/** The label of a semantic type; an unknown value is shown as itself. */
export const semanticLabel = (value: string) => SEMANTIC_LABEL.get(value) ?? value;

/** Zoom stays within 0.12 … 6, rounded to two decimals. */
export const clampZoom = (z: number) => Math.round(Math.min(6, Math.max(0.12, z)) * 100) / 100;

/** The local preference naming the map to reopen for a world. */
export const activeMapKey = (worldId: string) => `tidemark:active-map:${worldId}`;

/** The clicked points of a feature's geometry (a polygon's ring), empty for an odd record. */
export function pointsOf(f: MapFeature): Point[] {
  const g = f.geometry as { type?: string; coordinates?: unknown } | undefined;
  const ok = (p: unknown): p is Point => Array.isArray(p) && typeof p[0] === 'number' && typeof p[1] === 'number';
  if (g?.type === 'Point') return ok(g.coordinates) ? [g.coordinates] : [];
  if (g?.type === 'LineString' && Array.isArray(g.coordinates)) return g.coordinates.filter(ok);
  if (g?.type === 'Polygon' && Array.isArray(g.coordinates) && Array.isArray(g.coordinates[0])) return (g.coordinates[0] as unknown[]).filter(ok);
  return [];
}

/**
 * The features on visible layers whose name, note, semantic label or bound entry title contains the
 * lower-cased search text.
 */
export function visibleFeatures(
  features: MapFeature[],
  visibleLayerIds: ReadonlySet<string>,
  search: string,
  entryTitle: (id: string) => string | undefined,
): MapFeature[] {
  const needle = search.trim().toLowerCase();
  return features.filter((f) => {
    if (!visibleLayerIds.has(f.layerId)) return false;
    if (!needle) return true;
    const bound = f.bindEntryId ? (entryTitle(f.bindEntryId) ?? '') : '';
    return [f.name, f.description ?? '', semanticLabel(f.semanticType), bound].some((t) => t.toLowerCase().includes(needle));
  });
}
