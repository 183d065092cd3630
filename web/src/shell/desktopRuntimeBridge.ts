// The desktop host's presence flag and bridge as the page sees them; absent in the browser edition.

/** What the desktop host places on the global object before the interface's own code runs. */
export interface DesktopBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
  /** The product website's origin, without a trailing "/". */
  siteOrigin: string;
  platform?: string;
}

declare global {
  interface Window {
    __LOREKEEP_DESKTOP__?: DesktopBridge;
  }
}

/** The host's bridge, or nothing in an ordinary browser. */
export function desktopBridge(win: Window = window): DesktopBridge | undefined {
  const bridge = win.__LOREKEEP_DESKTOP__;
  return bridge && typeof bridge.invoke === 'function' ? bridge : undefined;
}

/** True inside the desktop window. */
export function isDesktopApp(win: Window = window): boolean {
  return desktopBridge(win) !== undefined;
}
