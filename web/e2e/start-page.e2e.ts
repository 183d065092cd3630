// The printed address opens the world library, which reaches the core and the live event stream, and
// a page the server first refused a stream gets one as soon as one is free.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { callRpc, openEventStream, startProgram, type RunningProgram } from './support/program';

describe('start page', () => {
  let program: RunningProgram;
  let browser: Browser;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('shows the library with the version from the core and a live connection', async () => {
    const page = await browser.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(program.address);
    await expect.poll(() => new URL(page.url()).pathname).toBe('/app');
    expect(page.url()).not.toContain('token=');
    await page.getByRole('button', { name: '创建一个世界' }).first().waitFor();
    await page.getByText('版本 0.3.174').waitFor();
    await page.getByText('已连接本地服务').waitFor();
    expect(errors).toEqual([]);
    await page.close();
  });

  it('reloading a deep address still loads the interface', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(program.address);
    await page.getByText('版本 0.3.174').waitFor();
    await page.goto(`${program.origin}/no/such/page`);
    await page.getByText('页面不存在').waitFor();
    await context.close();
  });

  it('without the token the interface loads but the core refuses to answer', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.goto(`${program.origin}/app`);
    await page.getByText('访问令牌缺失或已失效').waitFor();
    await context.close();
  });

  it('a page refused its event stream connects once another stream ends', async () => {
    // A write reaches every stream, so the server lets go of the streams of pages already closed.
    await callRpc(program, 'worldLibrary.createWorld', { input: { name: '占位' } });
    const held: Array<{ end(): void }> = [];
    for (;;) {
      const stream = await openEventStream(program);
      if (stream.status !== 200) break;
      held.push(stream);
    }
    expect(held.length).toBeGreaterThan(0);
    const page = await browser.newPage();
    await page.goto(program.address);
    await page.getByText('与本地服务的连接已断开').waitFor();
    held.pop()?.end();
    await callRpc(program, 'worldLibrary.createWorld', { input: { name: '腾位' } });
    await page.getByText('已连接本地服务').waitFor();
    for (const stream of held) stream.end();
    await page.close();
  });
});
