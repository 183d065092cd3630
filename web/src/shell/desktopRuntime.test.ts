import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import {
  DESKTOP_MACOS_CLASS,
  DESKTOP_RUNTIME_CLASS,
  DRAG_REGION_ATTRIBUTE,
  DesktopRuntimeService,
  isExternalUrl,
} from './desktopRuntime';

type Call = { command: string; args?: Record<string, unknown> };

function installBridge(result: (call: Call) => Promise<unknown> = async () => null): Call[] {
  const calls: Call[] = [];
  window.__LOREKEEP_DESKTOP__ = {
    siteOrigin: 'https://site.test',
    invoke: (command, args) => {
      calls.push({ command, args });
      return result({ command, args });
    },
  };
  return calls;
}

/** Clicks inside a fresh link; tells whether the click's navigation was cancelled before it bubbled
 * back up (the page then stops it, since jsdom cannot navigate). */
function clickLink(attrs: Record<string, string>, handledEarlier = false): { defaultPrevented: boolean } {
  const a = document.createElement('a');
  for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
  const inner = document.createElement('span');
  inner.textContent = 'link';
  a.appendChild(inner);
  document.body.appendChild(a);
  let cancelled = false;
  a.addEventListener('click', (e) => {
    cancelled = e.defaultPrevented;
    e.preventDefault();
  });
  // A handler earlier in the capture path that already took the click.
  if (handledEarlier) window.addEventListener('click', (e) => e.preventDefault(), { capture: true, once: true });
  inner.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }));
  a.remove();
  return { defaultPrevented: cancelled };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('isExternalUrl', () => {
  const own = 'http://127.0.0.1:17174';
  const cases: { name: string; url: string; want: boolean }[] = [
    { name: 'website', url: 'https://site.test/x', want: true },
    { name: 'plain http elsewhere', url: 'http://other.test/', want: true },
    { name: 'own origin', url: 'http://127.0.0.1:17174/app/worlds', want: false },
    { name: 'own host, other port', url: 'http://127.0.0.1:9999/', want: true },
    { name: 'localhost is another origin', url: 'http://localhost:17174/', want: true },
    { name: 'mailto', url: 'mailto:someone@site.test', want: true },
    { name: 'tel', url: 'tel:+86100', want: true },
    { name: 'blob', url: 'blob:http://127.0.0.1:17174/1234', want: false },
    { name: 'data', url: 'data:text/plain,hi', want: false },
    { name: 'javascript', url: 'javascript:void(0)', want: false },
  ];
  for (const c of cases) {
    it(c.name, () => expect(isExternalUrl(new URL(c.url), own)).toBe(c.want));
  }
});

describe('DesktopRuntimeService in the browser edition', () => {
  it('does nothing without the host', () => {
    const nativeOpen = window.open;
    const service = new DesktopRuntimeService();
    expect(service.start()).toBe(false);
    expect(document.documentElement.classList.contains(DESKTOP_RUNTIME_CLASS)).toBe(false);
    expect(window.open).toBe(nativeOpen);
    expect(clickLink({ href: 'https://site.test/' }).defaultPrevented).toBe(false);
  });
});

describe('DesktopRuntimeService in the desktop edition', () => {
  let service: DesktopRuntimeService;
  let calls: Call[];
  const nativeOpen = vi.fn(() => null);

  beforeEach(() => {
    window.open = nativeOpen as unknown as Window['open'];
    nativeOpen.mockClear();
    calls = installBridge();
    service = new DesktopRuntimeService();
    expect(service.start()).toBe(true);
  });

  afterEach(() => {
    service.stop();
    delete window.__LOREKEEP_DESKTOP__;
    vi.restoreAllMocks();
  });

  it('marks the root element, without the macOS class on this user agent', () => {
    expect(document.documentElement.classList.contains(DESKTOP_RUNTIME_CLASS)).toBe(true);
    expect(document.documentElement.classList.contains(DESKTOP_MACOS_CLASS)).toBe(false);
  });

  it('hands external links to the opener and leaves the rest to the page', async () => {
    const cases: { name: string; attrs: Record<string, string>; prevented?: boolean; opened: string[] }[] = [
      { name: 'website', attrs: { href: 'https://site.test/guide' }, opened: ['https://site.test/guide'] },
      { name: 'other origin over http', attrs: { href: 'http://other.test/a' }, opened: ['http://other.test/a'] },
      { name: 'mailto', attrs: { href: 'mailto:a@site.test' }, opened: ['mailto:a@site.test'] },
      { name: 'tel', attrs: { href: 'tel:123' }, opened: ['tel:123'] },
      { name: 'in-app route', attrs: { href: '/app/worlds' }, opened: [] },
      { name: 'relative in-app route', attrs: { href: 'worlds/w1' }, opened: [] },
      { name: 'download link', attrs: { href: 'https://site.test/file.zip', download: '' }, opened: [] },
      { name: 'blob download', attrs: { href: 'blob:http://localhost:3000/x', download: 'x.json' }, opened: [] },
      { name: 'anchor without href', attrs: { name: 'top' }, opened: [] },
      {
        name: 'click already handled by the page',
        attrs: { href: 'https://site.test/' },
        prevented: true,
        opened: [],
      },
    ];
    for (const c of cases) {
      calls.length = 0;
      const event = clickLink(c.attrs, c.prevented);
      await flush();
      expect(calls.map((x) => x.args?.url), c.name).toEqual(c.opened);
      expect(calls.every((x) => x.command === 'plugin:opener|open_url'), c.name).toBe(true);
      if (!c.prevented) expect(event.defaultPrevented, c.name).toBe(c.opened.length > 0);
    }
  });

  it('window.open sends external addresses to the opener and returns a stand-in, others go native', async () => {
    const external = window.open('https://site.test/protocol', '_blank');
    expect(external).not.toBeNull();
    expect(nativeOpen).not.toHaveBeenCalled();
    const internal = window.open('/app/print', '_blank', 'noopener');
    expect(internal).toBeNull();
    expect(nativeOpen).toHaveBeenCalledWith('/app/print', '_blank', 'noopener');
    window.open();
    expect(nativeOpen).toHaveBeenCalledTimes(2);
    await flush();
    expect(calls).toEqual([{ command: 'plugin:opener|open_url', args: { url: 'https://site.test/protocol' } }]);
  });

  it('logs a refused address and stays silent otherwise', async () => {
    service.stop();
    installBridge(async () => {
      throw new Error('url not allowed by the scope: mailto:a@site.test');
    });
    service = new DesktopRuntimeService();
    service.start();
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(clickLink({ href: 'mailto:a@site.test' }).defaultPrevented).toBe(true);
    await flush();
    expect(log).toHaveBeenCalledTimes(1);
    expect(log.mock.calls[0][0]).toBe('[DesktopRuntimeService] open external URL failed:');
    expect(String(log.mock.calls[0][1])).toContain('not allowed by the scope');
  });

  it('marks top bars and their title, brand and world name as drag regions as they appear', async () => {
    const bar = document.createElement('header');
    bar.className = 'lk-workspace-topbar';
    bar.innerHTML =
      '<span class="lk-brand">砚屿</span><h1 class="lk-world-name">世界</h1><button class="lk-brand-menu">菜单</button>';
    document.body.appendChild(bar);
    const stray = document.createElement('span');
    stray.className = 'lk-world-name';
    document.body.appendChild(stray);
    await flush();
    const marked = [...document.querySelectorAll(`[${DRAG_REGION_ATTRIBUTE}]`)].map((e) => e.className);
    expect(marked).toEqual(['lk-workspace-topbar', 'lk-brand', 'lk-world-name']);
    const title = document.createElement('div');
    title.className = 'lk-topbar-title';
    bar.appendChild(title);
    await flush();
    expect(title.hasAttribute(DRAG_REGION_ATTRIBUTE)).toBe(true);
    bar.remove();
    stray.remove();
  });

  it('stop() restores the page', () => {
    service.stop();
    expect(document.documentElement.classList.contains(DESKTOP_RUNTIME_CLASS)).toBe(false);
    expect(window.open).toBe(nativeOpen);
    expect(clickLink({ href: 'https://site.test/' }).defaultPrevented).toBe(false);
  });
});

describe('DesktopRuntimeService on a Mac user agent', () => {
  afterEach(() => {
    delete window.__LOREKEEP_DESKTOP__;
    vi.restoreAllMocks();
  });

  it('adds the macOS class and the inset style', () => {
    vi.spyOn(window.navigator, 'userAgent', 'get').mockReturnValue(
      'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/605.1.15',
    );
    installBridge();
    const service = new DesktopRuntimeService();
    service.start();
    expect(document.documentElement.classList.contains(DESKTOP_MACOS_CLASS)).toBe(true);
    const style = document.querySelector('style[data-lk-desktop-runtime]');
    expect(style?.textContent).toContain('padding-left: 92px');
    service.stop();
    expect(document.documentElement.classList.contains(DESKTOP_MACOS_CLASS)).toBe(false);
    expect(document.querySelector('style[data-lk-desktop-runtime]')).toBeNull();
  });
});
