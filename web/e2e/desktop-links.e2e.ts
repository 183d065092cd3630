// The desktop edition's link hand-off in Chromium: an init script stands in for the host's bridge
// (presence flag plus an invoke() that records its calls and refuses what the host's scope refuses),
// and the real interface, served by the real program, decides what goes to the system browser.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { startProgram, type RunningProgram } from './support/program';

type Call = { command: string; args?: { url?: string } };
type Recorded = { __lkCalls: Call[] };

async function openInterface(browser: Browser, program: RunningProgram, desktop: boolean) {
  const context = await browser.newContext();
  if (desktop) {
    await context.addInitScript(() => {
      const w = window as unknown as Recorded & Window;
      w.__lkCalls = [];
      w.__LOREKEEP_DESKTOP__ = {
        siteOrigin: 'https://site.test',
        invoke: (command: string, args?: Record<string, unknown>) => {
          w.__lkCalls.push({ command, args: args as Call['args'] });
          const url = String(args?.url ?? '');
          if (/^(mailto|tel):/.test(url)) return Promise.reject(new Error(`url not allowed by the scope: ${url}`));
          return Promise.resolve(null);
        },
      };
    });
  }
  // No test reaches an outside host: the website is answered here.
  await context.route('https://site.test/**', (route) =>
    route.fulfill({ status: 200, contentType: 'text/html', body: '<title>outside</title><p>outside</p>' }),
  );
  const page = await context.newPage();
  const logs: string[] = [];
  page.on('console', (m) => logs.push(m.text()));
  await page.goto(program.address);
  await page.getByText('版本 0.3.174').waitFor();
  return { context, page, logs };
}

async function addLink(page: Page, id: string, attrs: Record<string, string>) {
  await page.evaluate(
    ({ id, attrs }) => {
      const a = document.createElement('a');
      a.id = id;
      a.textContent = id;
      a.style.display = 'block';
      for (const [k, v] of Object.entries(attrs)) a.setAttribute(k, v);
      document.body.prepend(a);
    },
    { id, attrs },
  );
}

const calls = (page: Page) => page.evaluate(() => (window as unknown as Recorded).__lkCalls);

describe('desktop link hand-off', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext | undefined;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('marks the root element for the desktop, without the macOS class on Linux', async () => {
    const opened = await openInterface(browser, program, true);
    context = opened.context;
    const classes = await opened.page.evaluate(() => [...document.documentElement.classList]);
    expect(classes).toContain('lk-desktop-runtime');
    expect(classes).not.toContain('lk-desktop-macos');
    await context.close();
  });

  const linkCases: { name: string; attrs: Record<string, string>; opened: string[]; path: string }[] = [
    { name: 'website link', attrs: { href: 'https://site.test/guide' }, opened: ['https://site.test/guide'], path: '/app' },
    {
      name: 'website link in a new tab',
      attrs: { href: 'https://site.test/new', target: '_blank', rel: 'noopener' },
      opened: ['https://site.test/new'],
      path: '/app',
    },
    { name: 'in-app link', attrs: { href: '/app/elsewhere' }, opened: [], path: '/app/elsewhere' },
  ];
  for (const c of linkCases) {
    it(`${c.name}: ${c.opened.length ? 'goes to the system browser' : 'stays in the view'}`, async () => {
      const { context: ctx, page } = await openInterface(browser, program, true);
      await addLink(page, 'probe-link', c.attrs);
      const pagesBefore = ctx.pages().length;
      await page.click('#probe-link');
      await expect.poll(async () => (await calls(page).catch(() => [])).map((x) => x.args?.url)).toEqual(c.opened);
      await expect.poll(() => new URL(page.url()).pathname).toBe(c.path);
      expect(new URL(page.url()).origin).toBe(program.origin);
      expect(ctx.pages().length).toBe(pagesBefore);
      await ctx.close();
    });
  }

  it('mailto is handed over, refused by the host, and leaves a log line', async () => {
    const { context: ctx, page, logs } = await openInterface(browser, program, true);
    await addLink(page, 'mail', { href: 'mailto:someone@site.test' });
    await page.click('#mail');
    await expect.poll(() => logs.some((l) => l.startsWith('[DesktopRuntimeService] open external URL failed:'))).toBe(true);
    expect((await calls(page)).map((x) => x.args?.url)).toEqual(['mailto:someone@site.test']);
    expect(new URL(page.url()).pathname).toBe('/app');
    await ctx.close();
  });

  it('a download link is never intercepted', async () => {
    const { context: ctx, page } = await openInterface(browser, program, true);
    await page.evaluate(() => {
      const a = document.createElement('a');
      a.id = 'save';
      a.textContent = 'save';
      a.download = 'notes.txt';
      a.href = URL.createObjectURL(new Blob(['砚屿'], { type: 'text/plain' }));
      document.body.prepend(a);
    });
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#save')]);
    expect(download.suggestedFilename()).toBe('notes.txt');
    expect(await calls(page)).toEqual([]);
    await ctx.close();
  });

  it('window.open hands external addresses over with a non-null result and opens the rest itself', async () => {
    const { context: ctx, page } = await openInterface(browser, program, true);
    const external = await page.evaluate(() => window.open('https://site.test/protocol', '_blank') !== null);
    expect(external).toBe(true);
    expect((await calls(page)).map((x) => x.args?.url)).toEqual(['https://site.test/protocol']);
    const [popup] = await Promise.all([ctx.waitForEvent('page'), page.evaluate(() => void window.open('/app', '_blank'))]);
    await popup.waitForLoadState();
    expect(new URL(popup.url()).origin).toBe(program.origin);
    expect((await calls(page)).length).toBe(1);
    await ctx.close();
  });

  it('in the browser edition nothing is intercepted and no desktop class is set', async () => {
    const { context: ctx, page } = await openInterface(browser, program, false);
    expect(await page.evaluate(() => document.documentElement.classList.contains('lk-desktop-runtime'))).toBe(false);
    await addLink(page, 'site', { href: 'https://site.test/guide' });
    await page.click('#site');
    await expect.poll(() => page.url()).toBe('https://site.test/guide');
    await ctx.close();
  });
});
