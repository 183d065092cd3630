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

/** Event the desktop host dispatches on the window before it closes (after hiding it). */
export const DESKTOP_CLOSE_EVENT = 'lorekeep:desktop-close';

type CloseEvent = CustomEvent<{ waitUntil(work: Promise<unknown>): void }>;

/**
 * Runs `flush` when the desktop window is about to close; the host waits (a few seconds at most) for
 * the returned promise before it unloads the page and stops the local server. Returns the unsubscriber.
 * Never fires in the browser edition, where `pagehide` is the last word.
 */
export function onDesktopClose(flush: () => unknown, win: Window = window): () => void {
  const listener = (event: Event) => {
    (event as CloseEvent).detail?.waitUntil(Promise.resolve().then(flush));
  };
  win.addEventListener(DESKTOP_CLOSE_EVENT, listener);
  return () => win.removeEventListener(DESKTOP_CLOSE_EVENT, listener);
}
