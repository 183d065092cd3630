import { afterEach, describe, expect, it } from 'vitest';
import { DESKTOP_CLOSE_EVENT, desktopBridge, isDesktopApp, onDesktopClose } from './desktopRuntimeBridge';

/** Dispatches the close event as the host's script does and waits for what listeners handed over. */
async function closeWindow(): Promise<number> {
  const pending: Promise<unknown>[] = [];
  window.dispatchEvent(new CustomEvent(DESKTOP_CLOSE_EVENT, { detail: { waitUntil: (p: Promise<unknown>) => pending.push(p) } }));
  await Promise.allSettled(pending);
  return pending.length;
}

describe('desktopBridge', () => {
  afterEach(() => {
    delete window.__LOREKEEP_DESKTOP__;
  });

  const cases: { name: string; value: unknown; want: boolean }[] = [
    { name: 'absent', value: undefined, want: false },
    { name: 'bridge', value: { invoke: async () => null, siteOrigin: 'https://site.test' }, want: true },
    { name: 'flag without invoke', value: { siteOrigin: 'https://site.test' }, want: false },
    { name: 'plain true', value: true, want: false },
  ];
  for (const c of cases) {
    it(c.name, () => {
      (window as unknown as { __LOREKEEP_DESKTOP__: unknown }).__LOREKEEP_DESKTOP__ = c.value;
      expect(isDesktopApp()).toBe(c.want);
      expect(desktopBridge() !== undefined).toBe(c.want);
    });
  }
});

describe('onDesktopClose', () => {
  it('lets the page finish its writes before the window goes', async () => {
    const written: string[] = [];
    const stop = onDesktopClose(async () => {
      await new Promise((r) => setTimeout(r, 5));
      written.push('draft');
    });
    expect(await closeWindow()).toBe(1);
    expect(written).toEqual(['draft']);
    stop();
    expect(await closeWindow()).toBe(0);
    expect(written).toEqual(['draft']);
  });

  it('a failing flush does not keep the others from running', async () => {
    const written: string[] = [];
    const a = onDesktopClose(() => {
      throw new Error('disk full');
    });
    const b = onDesktopClose(() => written.push('b'));
    expect(await closeWindow()).toBe(2);
    expect(written).toEqual(['b']);
    a();
    b();
  });
});
