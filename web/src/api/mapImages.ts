// Map base images: fetched as files with the session token and shown from a blob address, so the
// token never travels in a cookie or an address.
import { sessionToken } from './sessionToken';

/** A blob address of the world's map image; the caller revokes it when the image goes away. */
export async function fetchMapImage(worldId: string, assetId: string): Promise<string> {
  const response = await fetch(`/rpc/map-images/${encodeURIComponent(worldId)}/${encodeURIComponent(assetId)}`, {
    headers: sessionToken.headers(),
  });
  if (!response.ok) throw new Error('地图图片加载失败，无法导出成品图。');
  return URL.createObjectURL(await response.blob());
}
