// One open map as the pages hold it: the record, its layers and features, the titles of the entries its
// features are bound to, and the base image as a blob address fetched with the token (revoked when it goes away). The
// map and its picture asked at navigation are taken when they are there.
import { useCallback, useEffect, useState } from 'react';
import { worldMaps } from '../api';
import { earlyMapImages, openMapOnce } from './earlyMapOpen';
import type { MapFeature, MapLayer, WorldMapRecord } from '../store/records';

export interface MapDocument {
  /** undefined while loading, null when the map is not the world's. */
  map: WorldMapRecord | null | undefined;
  layers: MapLayer[];
  features: MapFeature[];
  /** The entries the features are bound to. */
  entries: { id: string; title: string }[];
  imageUrl: string;
  imageError: string;
  reload: () => Promise<WorldMapRecord | null>;
}

export function useMapDocument(worldId: string, mapId: string | undefined): MapDocument {
  const [map, setMap] = useState<WorldMapRecord | null | undefined>(undefined);
  const [layers, setLayers] = useState<MapLayer[]>([]);
  const [features, setFeatures] = useState<MapFeature[]>([]);
  const [entries, setEntries] = useState<{ id: string; title: string }[]>([]);
  const [imageUrl, setImageUrl] = useState('');
  const [imageError, setImageError] = useState('');

  const reload = useCallback(async () => {
    if (!mapId) {
      setMap(null);
      setLayers([]);
      setFeatures([]);
      return null;
    }
    // The first load takes what the editor's route asked at navigation; later ones ask anew.
    const opened = await openMapOnce(worldId, mapId);
    setMap(opened?.map ?? null);
    setLayers(opened?.layers ?? []);
    setFeatures(opened?.features ?? []);
    return opened?.map ?? null;
  }, [worldId, mapId]);

  const assetId = map?.baseLayer?.assetId;
  useEffect(() => {
    setMap(undefined);
    void reload();
  }, [reload]);
  // Only the titles of the entries the features are bound to; the binding dialog searches the rest.
  const boundKey = [...new Set(features.map((f) => f.bindEntryId).filter((id): id is string => Boolean(id)))].sort().join('\n');
  useEffect(() => {
    const ids = boundKey ? boundKey.split('\n') : [];
    if (ids.length === 0) {
      setEntries([]);
      return;
    }
    let live = true;
    worldMaps.entryTitles({ worldId, ids }).then(
      (titles) => live && setEntries(titles),
      () => live && setEntries([]),
    );
    return () => {
      live = false;
    };
  }, [worldId, boundKey]);
  useEffect(() => {
    setImageUrl('');
    setImageError('');
    if (!assetId) return;
    let url = '';
    let live = true;
    earlyMapImages.take(worldId, assetId).then(
      (u) => {
        url = u;
        if (live) setImageUrl(u);
        else URL.revokeObjectURL(u);
      },
      (e: Error) => live && setImageError(e.message),
    );
    return () => {
      live = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [worldId, assetId]);

  return { map, layers, features, entries, imageUrl, imageError, reload };
}
