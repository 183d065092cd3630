// The session token stays with the program's own origin: the printed address hands it to the page,
// which keeps it in the origin's storage and sends it as a header; no cookie is set, so another
// server on 127.0.0.1 (any other port) never receives it and a page of that server cannot use the
// program's API or event stream. A reload, a second tab and a restart keep working from storage, and
// an address carrying a renewed token replaces the kept one.
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import type { Browser, BrowserContext, Page, Request } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Seen {
  url: string;
  headers: http.IncomingHttpHeaders;
}

/** Another local server: records what every request carried and serves a page that probes the program. */
async function startForeignServer(appOrigin: string): Promise<{ origin: string; seen: Seen[]; stop(): Promise<void> }> {
  const seen: Seen[] = [];
  const probe = `<!doctype html><meta charset="utf-8"><title>foreign</title><body><script>
    const app = ${JSON.stringify(appOrigin)};
    const outcome = async (p) => { try { const r = await p; return r.type === 'opaque' ? 'opaque' : r.status; } catch { return 'failed'; } };
    window.probe = (async () => {
      const img = new Image();
      img.src = app + '/rpc/events';
      document.body.append(img);
      return {
        events: await outcome(fetch(app + '/rpc/events', { credentials: 'include' })),
        blindEvents: await outcome(fetch(app + '/rpc/events', { credentials: 'include', mode: 'no-cors' })),
        call: await outcome(fetch(app + '/rpc/worldLibrary.libraryView', {
          method: 'POST', credentials: 'include', mode: 'no-cors',
          headers: { 'Content-Type': 'text/plain' }, body: '{"search":""}',
        })),
        stored: localStorage.getItem('lorekeep:session-token'),
        cookie: document.cookie,
      };
    })();
  </script>`;
  const server = http.createServer((req, res) => {
    seen.push({ url: req.url ?? '', headers: req.headers });
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(probe);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    seen,
    stop: () => {
      server.closeAllConnections();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

describe('session token', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await browser.newContext();
    await callRpc(program, 'worldLibrary.createWorld', { input: { name: '令牌群岛' } });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  /** The app's own requests to its API and event stream, with the headers the browser sent. */
  function apiRequests(page: Page): Request[] {
    const requests: Request[] = [];
    page.on('request', (r) => {
      if (r.url().startsWith(`${program.origin}/rpc/`)) requests.push(r);
    });
    return requests;
  }

  it('opens from the printed address with the token kept in storage and sent only as a header', async () => {
    const page = await context.newPage();
    const requests = apiRequests(page);
    await page.goto(program.address);
    await page.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
    await page.getByText('已连接本地服务').waitFor();
    expect(page.url()).not.toContain('token=');
    expect(await page.evaluate(() => localStorage.getItem('lorekeep:session-token'))).toBe(program.token);
    expect(await context.cookies()).toEqual([]);
    const stream = requests.find((r) => r.url() === `${program.origin}/rpc/events`);
    expect(stream).toBeDefined();
    for (const r of requests) {
      const headers = await r.allHeaders();
      expect(headers['x-lorekeep-token'], r.url()).toBe(program.token);
      expect(headers.cookie ?? '', r.url()).toBe('');
    }
    await page.close();
  });

  it('gives a page of another local server neither the token nor the program', async () => {
    const foreign = await startForeignServer(program.origin);
    try {
      const app = await context.newPage();
      await app.goto(program.address);
      await app.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();

      const page = await context.newPage();
      const answers: { url: string; status: number }[] = [];
      page.on('response', (r) => {
        if (r.url().startsWith(program.origin)) answers.push({ url: r.url(), status: r.status() });
      });
      await page.goto(`${foreign.origin}/probe`);
      const probe = await page.evaluate(() => (window as unknown as { probe: Promise<Record<string, unknown>> }).probe);
      // What the foreign page could read: nothing of ours in its storage or cookies, and no usable answer.
      expect(probe.stored).toBeNull();
      expect(probe.cookie).toBe('');
      expect(probe.events).toBe('failed');
      expect(['failed', 'opaque']).toContain(probe.blindEvents);
      expect(['failed', 'opaque']).toContain(probe.call);
      // What the program answered the requests the browser let through (it blocks the others before
      // the page sees them), seen from the network: a refusal, never an open stream or a result.
      await expect
        .poll(() => answers.map((a) => new URL(a.url).pathname))
        .toEqual(expect.arrayContaining(['/rpc/events', '/rpc/worldLibrary.libraryView']));
      for (const a of answers) expect(a.status, a.url).toBeGreaterThanOrEqual(400);

      // What the foreign server received: no cookie, no token anywhere in the request.
      expect(foreign.seen.length).toBeGreaterThan(0);
      for (const s of foreign.seen) {
        const text = JSON.stringify(s);
        expect(s.headers.cookie, s.url).toBeUndefined();
        expect(s.headers['x-lorekeep-token'], s.url).toBeUndefined();
        expect(text).not.toContain(program.token);
        expect(text).not.toContain('lorekeep_session');
      }
      await page.close();

      // The program's own page still opens its stream and reaches the core.
      await app.reload();
      await app.getByText('已连接本地服务').waitFor();
      await app.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
      await app.close();
    } finally {
      await foreign.stop();
    }
  });

  it('keeps working after a reload and in a second tab opened without the token', async () => {
    const page = await context.newPage();
    await page.goto(program.address);
    await expect.poll(() => new URL(page.url()).pathname).toBe('/app');
    expect(page.url()).not.toContain('token=');
    await page.reload();
    await page.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
    await page.getByText('已连接本地服务').waitFor();

    const second = await context.newPage();
    await second.goto(`${program.origin}/app`);
    await second.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
    await second.getByText('已连接本地服务').waitFor();
    expect(await second.getByText('访问令牌缺失或已失效').count()).toBe(0);
    await second.close();
    await page.close();
  });

  it('keeps the token across a restart, and an address with a renewed token replaces the kept one', async () => {
    const port = Number(new URL(program.origin).port);
    const first = program.token;
    await program.stop();
    program = await startProgram({ dataDir: program.dataDir, port });
    expect(program.token).toBe(first);
    // A tab opened later from a bookmark, without the token, works after the restart.
    const page = await context.newPage();
    await page.goto(`${program.origin}/app`);
    await page.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
    await page.getByText('已连接本地服务').waitFor();
    await page.close();

    await program.stop();
    program = await startProgram({ dataDir: program.dataDir, port, args: ['--new-token'] });
    expect(program.token).not.toBe(first);
    const refused = await fetch(`${program.origin}/rpc/app.version`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': first },
      body: '{}',
    });
    expect(refused.status).toBe(401);
    // The kept token is stale; the one in the address wins, and the rest of the address stays.
    const renewed = await context.newPage();
    await renewed.goto(`${program.origin}/app?view=all&token=${program.token}#top`);
    await renewed.locator('.lk-world-card', { hasText: '令牌群岛' }).waitFor();
    await renewed.getByText('已连接本地服务').waitFor();
    expect(new URL(renewed.url()).search).toBe('?view=all');
    expect(new URL(renewed.url()).hash).toBe('#top');
    expect(await renewed.evaluate(() => localStorage.getItem('lorekeep:session-token'))).toBe(program.token);
    await renewed.close();
  });
});
