// Addresses of the product's web services: absolute on the website in the desktop edition, where the
// page's own origin is the local server; unchanged in the browser edition.
import { desktopBridge, type DesktopBridge } from './desktopRuntimeBridge';

/** Turns a service path ("/api", "/desktop/latest.json") into the address to request. */
export function resolveServiceUrl(path: string, bridge: DesktopBridge | undefined = desktopBridge()): string {
  if (!bridge) return path;
  if (path.startsWith('http://') || path.startsWith('https://')) return path;
  const origin = bridge.siteOrigin.replace(/\/+$/, '');
  return `${origin}${path.startsWith('/') ? path : `/${path}`}`;
}
