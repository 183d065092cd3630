// The map editor's first questions, started at navigation while its code downloads: the map with its
// layers and features, and, as soon as that answer names the picture, the picture itself. The page
// takes both once instead of asking again; the picture's request never waits for the page to render.
import { worldMaps } from '../api';
import { earlyAnswers } from '../api/earlyAnswers';
import { fetchMapImage } from '../api/mapImages';

type OpenedMap = Awaited<ReturnType<typeof worldMaps.openMap>>;

/** A picture nobody took by then is let go and its blob address revoked. */
export const EARLY_IMAGE_KEEP_MS = 10_000;

const openKey = (worldId: string, mapId: string) => `worldMaps.openMap:${worldId}:${mapId}`;
const imageKey = (worldId: string, assetId: string) => `${worldId}\n${assetId}`;

interface WaitingImage {
  address: Promise<string>;
  timer: ReturnType<typeof setTimeout>;
}

/**
 * Pictures fetched ahead, by world and asset. An asset id is its picture's content, so one fetched
 * ahead is the picture the page would fetch; a map changed meanwhile names another asset and misses.
 */
export class EarlyMapImages {
  private readonly waiting = new Map<string, WaitingImage>();

  constructor(
    private readonly fetchImage: (worldId: string, assetId: string) => Promise<string> = fetchMapImage,
    private readonly revoke: (address: string) => void = (address) => URL.revokeObjectURL(address),
    private readonly keepMs = EARLY_IMAGE_KEEP_MS,
  ) {}

  /** Starts fetching the picture unless it is already on its way. */
  prefetch(worldId: string, assetId: string): void {
    const key = imageKey(worldId, assetId);
    if (this.waiting.has(key)) return;
    const address = this.fetchImage(worldId, assetId);
    // A failure belongs to the page that takes it; the page then sees it as its own request's.
    address.catch(() => undefined);
    const timer = setTimeout(() => {
      if (this.waiting.get(key)?.address !== address) return;
      this.waiting.delete(key);
      address.then(this.revoke, () => undefined);
    }, this.keepMs);
    this.waiting.set(key, { address, timer });
  }

  /** The blob address of the picture, the one fetched ahead when there is one; the caller revokes it. */
  take(worldId: string, assetId: string): Promise<string> {
    const key = imageKey(worldId, assetId);
    const early = this.waiting.get(key);
    if (!early) return this.fetchImage(worldId, assetId);
    this.waiting.delete(key);
    clearTimeout(early.timer);
    return early.address;
  }
}

export const earlyMapImages = new EarlyMapImages();

/** Asks for the map at the editor's address and, once it is known, its picture. */
export function askMapEditor(worldId: string, mapId: string): void {
  earlyAnswers.ask(openKey(worldId, mapId), worldId, () =>
    worldMaps.openMap({ worldId, mapId }).then((opened) => {
      const assetId = opened?.map.baseLayer?.assetId;
      if (assetId) earlyMapImages.prefetch(worldId, assetId);
      return opened;
    }),
  );
}

/** The map as asked at navigation when that answer is still fresh, else asked now. */
export function openMapOnce(worldId: string, mapId: string): Promise<OpenedMap> {
  return earlyAnswers.take<OpenedMap>(openKey(worldId, mapId)) ?? worldMaps.openMap({ worldId, mapId });
}
