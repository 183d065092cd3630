// The printed address opens the world library, which reaches the core and the live event stream.
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { startProgram, type RunningProgram } from './support/program';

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
});
