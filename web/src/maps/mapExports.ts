// The map's downloads: the .wmap backup and the finished picture, a PNG rasterised in the browser
// from the core's SVG (which embeds the stored image itself, since an SVG drawn as an image may not
// load any other address).
import { worldMaps } from '../api';

/** Saves a blob as a download, revoking the address afterwards. */
export function download(name: string, data: Blob) {
  const url = URL.createObjectURL(data);
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  a.click();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export async function exportMapBackup(worldId: string, mapId: string) {
  const out = await worldMaps.exportBackup({ worldId, mapId });
  download(out.fileName, new Blob([out.text], { type: 'application/json;charset=utf-8' }));
}

export async function exportMapSvg(worldId: string, mapId: string, watermark: boolean, imageHref: string) {
  const out = await worldMaps.exportSvg({ worldId, mapId, watermark, imageHref });
  download(out.fileName.replace(/\.png$/, '.svg'), new Blob([out.svg], { type: 'image/svg+xml' }));
}

export async function exportMapPicture(worldId: string, mapId: string, watermark: boolean) {
  const out = await worldMaps.exportSvg({ worldId, mapId, watermark });
  const svgUrl = URL.createObjectURL(new Blob([out.svg], { type: 'image/svg+xml' }));
  const img = new Image();
  await new Promise<void>((resolve, reject) => {
    img.onload = () => resolve();
    img.onerror = () => reject(new Error('地图图片加载失败，无法导出成品图。'));
    img.src = svgUrl;
  }).finally(() => URL.revokeObjectURL(svgUrl));
  const canvas = document.createElement('canvas');
  canvas.width = out.outWidth;
  canvas.height = out.outHeight;
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('无法创建图片导出画布。');
  ctx.drawImage(img, 0, 0, out.outWidth, out.outHeight);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
  if (!blob) throw new Error('地图图片导出失败，请稍后重试。');
  download(out.fileName, blob);
}

/** The page's error line text for a failed action. */
export const failureText = (e: unknown, fallback = '操作失败，请稍后重试。') => (e instanceof Error && e.message ? e.message : fallback);
