// One odd record never blanks a page: a world stored without its lists shows in the library and opens;
// a page that fails shows a readable message inside its shell, in the interface language, with the
// way back to the library.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

const ODD_WORLD = {
  id: 'world_without_lists',
  name: '缺了标签的世界',
  description: '这条记录没有 tags',
  sourceType: 'user',
  featureSettings: {},
  createdAt: '2026-01-01T00:00:00.000Z',
  updatedAt: '2026-01-01T00:00:00.000Z',
};

describe('tolerant pages', () => {
  let program: RunningProgram;
  let browser: Browser;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    await callRpc(program, 'worldRepository.createWorld', { world: ODD_WORLD });
    await callRpc(program, 'worldLibrary.createWorld', { input: { name: '完整的世界', tags: ['群岛'] } });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  /** A page of a fresh context that has been given the token, collecting its uncaught errors. */
  async function openApp(locale: string): Promise<{ page: Page; errors: string[] }> {
    const page = await browser.newPage({ locale, viewport: { width: 1280, height: 900 } });
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(program.address);
    return { page, errors };
  }

  it.each([
    { locale: 'zh-CN', overview: '进入世界概览', broken: '这个页面暂时无法显示' },
    { locale: 'en-US', overview: 'Go to World Overview', broken: 'This page cannot be shown right now' },
  ])('shows the library with a world stored without tags ($locale)', async ({ locale, overview, broken }) => {
    const { page, errors } = await openApp(locale);
    const odd = page.locator(`.lk-world-card[data-world-id="${ODD_WORLD.id}"]`);
    await odd.waitFor();
    expect(await odd.locator('.lk-world-name').textContent()).toBe(ODD_WORLD.name);
    expect(await odd.locator('.lk-world-tags').count()).toBe(0);
    await page.locator('.lk-world-card', { hasText: '完整的世界' }).locator('.lk-world-tags', { hasText: '群岛' }).waitFor();
    expect(await page.getByText(broken).count()).toBe(0);

    await odd.getByText(overview).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${ODD_WORLD.id}`);
    await page.locator('.lk-dashboard h1', { hasText: ODD_WORLD.name }).waitFor();
    expect(await page.getByText(broken).count()).toBe(0);
    expect(errors).toEqual([]);
    await page.close();
  });

  it.each([
    { locale: 'zh-CN', title: '页面没能加载', back: '返回世界库', reload: '重新加载' },
    { locale: 'en-US', title: 'The page could not be loaded', back: 'Back to World Library', reload: 'Reload' },
  ])('explains a page whose code cannot be fetched, inside its shell ($locale)', async ({ locale, title, back, reload }) => {
    const { page } = await openApp(locale);
    await page.locator('.lk-world-card').first().waitFor();
    // As if the program had been updated under the page: the module list's code is gone.
    await page.route(/\/assets\/ModuleListPage-[^/]*\.js$/, (route) => route.abort());
    await page.goto(`${program.origin}/world/${ODD_WORLD.id}/modules`);
    const message = page.locator('.lk-route-error');
    await message.getByText(title).waitFor();
    await message.getByRole('button', { name: reload }).waitFor();
    // The workspace shell around it is still there.
    await page.locator('.lk-world-name', { hasText: ODD_WORLD.name }).waitFor();
    expect(await page.getByText('Unexpected Application Error').count()).toBe(0);

    await message.getByRole('button', { name: back }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/app');
    await page.locator(`.lk-world-card[data-world-id="${ODD_WORLD.id}"]`).waitFor();
    await page.close();
  });
});
