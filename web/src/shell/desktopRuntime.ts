// The desktop edition's side of the interface: root classes, drag regions, and external links and
// window.open handed to the system browser through the host. Does nothing in the browser edition.
import { desktopBridge, type DesktopBridge } from './desktopRuntimeBridge';

export const DESKTOP_RUNTIME_CLASS = 'lk-desktop-runtime';
export const DESKTOP_MACOS_CLASS = 'lk-desktop-macos';
export const DRAG_REGION_ATTRIBUTE = 'data-lk-drag-region';

/** Class names the page shells give their top bars and the bars' title, brand and world-name elements. */
export const TOP_BAR_CLASSES = ['lk-library-topbar', 'lk-workspace-topbar', 'lk-focus-topbar'] as const;
export const TOP_BAR_PART_CLASSES = ['lk-topbar-title', 'lk-brand', 'lk-world-name'] as const;

const OPEN_URL = 'plugin:opener|open_url';
const LOG_TAG = '[DesktopRuntimeService] open external URL failed:';

const barSelector = TOP_BAR_CLASSES.map((c) => `.${c}`).join(', ');
const dragRegionSelector = [
  barSelector,
  ...TOP_BAR_CLASSES.flatMap((bar) => TOP_BAR_PART_CLASSES.map((part) => `.${bar} .${part}`)),
].join(', ');

// Room for the window controls at the top left, and no accidental selection while dragging the window.
const macosStyle = `
.${DESKTOP_MACOS_CLASS} :is(${barSelector}) { padding-left: 92px; user-select: none; -webkit-user-select: none; }
.${DESKTOP_MACOS_CLASS} :is(${barSelector}) :is(input, textarea, [contenteditable="true"]) {
  user-select: text; -webkit-user-select: text;
}`;

/**
 * True for addresses that leave the interface: http(s) of another origin, "mailto:" and "tel:".
 */
export function isExternalUrl(url: URL, ownOrigin: string): boolean {
  if (url.protocol === 'mailto:' || url.protocol === 'tel:') return true;
  return (url.protocol === 'http:' || url.protocol === 'https:') && url.origin !== ownOrigin;
}

/** What window.open gives back for an address that went to the system browser: not null, so callers
 * that treat null as "blocked" do not report a page that did open. */
function openedElsewhere(): Window {
  const standIn = { closed: false, opener: null, close() {}, focus() {}, blur() {}, postMessage() {} };
  return Object.freeze(standIn) as unknown as Window;
}

export class DesktopRuntimeService {
  private readonly win: Window;
  private bridge: DesktopBridge | undefined;
  private nativeOpen: Window['open'] | undefined;
  private observer: MutationObserver | undefined;
  private style: HTMLStyleElement | undefined;
  private readonly onClick = (event: MouseEvent) => this.interceptClick(event);

  constructor(win: Window = window) {
    this.win = win;
  }

  get active(): boolean {
    return this.bridge !== undefined;
  }

  /** Switches the desktop behaviours on when the host is present; false in an ordinary browser. */
  start(): boolean {
    if (this.bridge) return true;
    const bridge = desktopBridge(this.win);
    if (!bridge) return false;
    this.bridge = bridge;
    const doc = this.win.document;
    const root = doc.documentElement;
    root.classList.add(DESKTOP_RUNTIME_CLASS);
    if (/Macintosh|Mac OS X/.test(this.win.navigator.userAgent)) {
      root.classList.add(DESKTOP_MACOS_CLASS);
      this.style = doc.createElement('style');
      this.style.dataset.lkDesktopRuntime = '';
      this.style.textContent = macosStyle;
      doc.head.appendChild(this.style);
    }
    this.markDragRegions(doc.documentElement);
    // Bars appear and reappear as the shells render; only the added subtrees need a look.
    this.observer = new MutationObserver((records) => {
      for (const record of records) {
        for (const node of record.addedNodes) {
          if (node instanceof Element) this.markDragRegions(node);
        }
      }
    });
    this.observer.observe(doc.documentElement, { childList: true, subtree: true });
    doc.addEventListener('click', this.onClick, true);
    this.nativeOpen = this.win.open;
    const nativeOpen = this.nativeOpen;
    this.win.open = (url?: string | URL, target?: string, features?: string) => {
      const external = this.externalUrl(url);
      if (external) {
        void this.openExternal(external);
        return openedElsewhere();
      }
      return nativeOpen.call(this.win, url, target, features);
    };
    return true;
  }

  /** Undoes start(); the page keeps no trace of the desktop behaviours. */
  stop(): void {
    if (!this.bridge) return;
    const doc = this.win.document;
    doc.removeEventListener('click', this.onClick, true);
    this.observer?.disconnect();
    this.style?.remove();
    if (this.nativeOpen) this.win.open = this.nativeOpen;
    doc.documentElement.classList.remove(DESKTOP_RUNTIME_CLASS, DESKTOP_MACOS_CLASS);
    this.bridge = undefined;
    this.nativeOpen = undefined;
  }

  /** Asks the host to open the address in the system browser; a refusal is logged, never thrown. */
  async openExternal(url: string): Promise<boolean> {
    if (!this.bridge) return false;
    try {
      await this.bridge.invoke(OPEN_URL, { url });
      return true;
    } catch (error) {
      console.error(LOG_TAG, error);
      return false;
    }
  }

  private externalUrl(raw: string | URL | undefined): string | undefined {
    if (raw === undefined || raw === '') return undefined;
    let url: URL;
    try {
      url = new URL(String(raw), this.win.document.baseURI);
    } catch {
      return undefined;
    }
    return isExternalUrl(url, this.win.location.origin) ? url.href : undefined;
  }

  private interceptClick(event: MouseEvent): void {
    if (event.defaultPrevented) return;
    const target = event.target;
    const element = target instanceof Element ? target : (target as Node | null)?.parentElement;
    const anchor = element?.closest('a[href]');
    if (!anchor || anchor.hasAttribute('download')) return;
    const external = this.externalUrl(anchor.getAttribute('href') ?? undefined);
    if (!external) return;
    event.preventDefault();
    void this.openExternal(external);
  }

  private markDragRegions(subtree: Element): void {
    const mark = (el: Element) => {
      if (!el.hasAttribute(DRAG_REGION_ATTRIBUTE)) el.setAttribute(DRAG_REGION_ATTRIBUTE, '');
    };
    if (subtree.matches(dragRegionSelector)) mark(subtree);
    subtree.querySelectorAll(dragRegionSelector).forEach(mark);
  }
}

let running: DesktopRuntimeService | undefined;

/** Starts the one desktop runtime service of the page (once); inert in the browser edition. */
export function startDesktopRuntime(): DesktopRuntimeService {
  running ??= new DesktopRuntimeService();
  running.start();
  return running;
}
