// The frame around a world's pages: an address of a world that does not exist shows the not-found
// state without any of the feature navigation a real world offers, and navigation groups that start
// closed show that they open, turn their caret when they do, and open and close from the keyboard;
// the group of the open page closes when asked too.
import type { Browser, BrowserContext } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('workspace shell', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '雾谷' } })).id;
    context = await signedInContext(browser, program);
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it.each(['/world/does-not-exist', '/world/does-not-exist/modules', '/world/does-not-exist/lab'])(
    '%s shows the not-found state without feature navigation',
    async (path) => {
      const page = await context.newPage();
      await page.goto(`${program.origin}${path}`);
      await page.getByText('没有找到这个世界').waitFor();
      const side = page.locator('.lk-workspace-side');
      expect(await side.locator('.lk-nav-item, .lk-nav-group-title').count()).toBe(0);
      for (const label of ['实验室', '创建第一位角色', '世界概览', '分类与模板']) {
        expect({ label, shown: await page.getByText(label, { exact: true }).count() }).toEqual({ label, shown: 0 });
      }
      expect(await page.locator('.lk-world-name').count()).toBe(0);
      // The way back stays.
      expect(await side.getByRole('link', { name: '我的世界' }).count()).toBe(1);
      await page.close();
    },
  );

  it('shows a closed group as one that opens, and opens and closes it from the keyboard', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}`);
    await page.locator('.lk-world-name', { hasText: '雾谷' }).waitFor();
    const side = page.locator('.lk-workspace-side');
    // The group of the open page starts open, the others closed.
    await expect.poll(() => side.getByRole('button', { name: '建立世界' }).getAttribute('aria-expanded')).toBe('true');
    const group = side.getByRole('button', { name: '管理与扩展' });
    expect(await group.getAttribute('aria-expanded')).toBe('false');
    const caret = group.locator('.lk-nav-caret');
    const box = await caret.boundingBox();
    expect(box && box.width > 0 && box.height > 0).toBe(true);
    const closedTurn = await caret.evaluate((el) => getComputedStyle(el).transform);
    const items = page.locator(`[id="${await group.getAttribute('aria-controls')}"]`);
    expect(await items.getByRole('link').count()).toBe(0);

    await group.focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => group.getAttribute('aria-expanded')).toBe('true');
    await items.getByRole('link', { name: '分类与模板' }).waitFor();
    await expect.poll(() => caret.evaluate((el) => getComputedStyle(el).transform)).not.toBe(closedTurn);

    await page.keyboard.press('Space');
    await expect.poll(() => group.getAttribute('aria-expanded')).toBe('false');
    await expect.poll(() => items.getByRole('link').count()).toBe(0);
    await expect.poll(() => caret.evaluate((el) => getComputedStyle(el).transform)).toBe(closedTurn);

    // The group of the open page closes too when asked, rather than ignoring the press.
    const own = side.getByRole('button', { name: '建立世界' });
    await own.click();
    await expect.poll(() => own.getAttribute('aria-expanded')).toBe('false');
    await expect.poll(() => side.getByRole('link', { name: '世界概览' }).count()).toBe(0);
    await own.click();
    await side.getByRole('link', { name: '世界概览' }).waitFor();
    await page.close();
  });
});
