// The world library end to end: create a world from the dialog, save its first role, find it in the
// library after a reload, switch the theme, reopen the world; the overview follows changes made
// elsewhere through a partial reload; the sample world opens once from two tabs at once.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('world library', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program, { viewport: { width: 1280, height: 860 } });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  const rpc = (operation: string, args: object) => callRpc<unknown>(program, operation, args);

  function watchErrors(page: Page): string[] {
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    return errors;
  }

  it('creates a world, keeps it across a reload, switches the theme and reopens the world', async () => {
    const page = await context.newPage();
    const errors = watchErrors(page);
    await page.goto(`${program.origin}/app`);
    await page.getByText('从一个名字开始').waitFor();

    await page.getByRole('button', { name: '创建一个世界' }).first().click();
    const dialog = page.getByRole('dialog');
    const submit = dialog.getByRole('button', { name: '创建并整理第一位角色' });
    expect(await submit.isDisabled()).toBe(true);
    await dialog.getByPlaceholder('例如：苍穹纪元').fill('　林雾之境　');
    await dialog.getByText('补充题材、简介和标签（可选）').click();
    await dialog.getByPlaceholder('例如：奇幻 / 科幻 / 修仙').fill('奇幻');
    await dialog.getByPlaceholder('多个标签用英文逗号分隔').fill('群像, 悬疑,');
    await submit.click();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/^\/world\/world_[0-9a-f-]{36}\/first-role$/);
    const worldId = decodeURIComponent(new URL(page.url()).pathname.split('/')[2]);

    await page.getByPlaceholder('例如：林雾').fill('林雾');
    await page.getByPlaceholder('例如：失去航路记忆的年轻领航员').fill('远航者学徒');
    await page.getByRole('button', { name: '保存第一位角色' }).click();
    await page.getByText('已保存：林雾').waitFor();

    await page.getByRole('link', { name: '我的世界', exact: true }).first().click();
    const card = page.locator(`[data-world-id="${worldId}"]`);
    await card.getByText('林雾之境').waitFor();
    await card.getByText('上次停在：第一位角色').waitFor();
    await page.reload();
    await card.getByText('奇幻').waitFor();
    await card.getByText('悬疑').waitFor();
    await page.getByText('我的世界 · 1 个').waitFor();

    await page.getByRole('button', { name: '切换到夜间模式' }).click();
    await expect.poll(() => page.evaluate(() => document.documentElement.className)).toContain('lk-theme-dark');
    expect(await page.evaluate(() => document.body.classList.contains('app-dark'))).toBe(true);
    await page.reload({ waitUntil: 'domcontentloaded' });
    expect(await page.evaluate(() => document.documentElement.getAttribute('data-lk-theme'))).toBe('dark');

    await card.getByRole('link', { name: '林雾之境' }).click();
    await page.getByText('1 项设定 · 0 条关系').waitFor();
    await page.getByText('上次停在：第一位角色').waitFor();
    await page.getByRole('button', { name: '继续上次位置' }).first().click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/first-role`);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('follows a change made elsewhere by reloading only the changed entry', async () => {
    const world = (await rpc('worldLibrary.createWorld', { input: { name: '远处的改动' } })) as { id: string };
    const role = (await rpc('workspace.createFirstRole', {
      worldId: world.id,
      name: '伊瑟拉',
      identity: '议会记录官',
      notes: '',
    })) as { entry: { id: string } };
    const page = await context.newPage();
    const calls: string[] = [];
    page.on('request', (r) => {
      const path = new URL(r.url()).pathname;
      if (path.startsWith('/rpc/workspace.')) calls.push(path.slice('/rpc/workspace.'.length));
    });
    await page.goto(`${program.origin}/world/${world.id}`);
    await page.getByText('伊瑟拉').waitFor();
    // The change below must find the event stream open, or its event is lost before it is sent.
    await page.getByText('已连接本地服务').waitFor();
    await expect.poll(() => calls.filter((c) => c === 'loadWorld').length).toBe(1);

    await rpc('entryRepository.update', { id: role.entry.id, patch: { title: '伊瑟拉·维恩' } });
    await page.getByText('伊瑟拉·维恩').waitFor();
    expect(calls.filter((c) => c === 'refresh').length).toBeGreaterThanOrEqual(1);
    expect(calls.filter((c) => c === 'loadWorld').length).toBe(1);
    await page.close();
  });

  it('opens one sample world from two tabs at once, badged and left out of the count', async () => {
    const [one, two] = await Promise.all([context.newPage(), context.newPage()]);
    await Promise.all([one.goto(`${program.origin}/app?example=1`), two.goto(`${program.origin}/app?example=1`)]);
    await one.getByText('9 项设定 · 6 条关系').waitFor();
    await two.getByText('9 项设定 · 6 条关系').waitFor();
    expect(new URL(one.url()).pathname).toBe(new URL(two.url()).pathname);
    await two.close();

    await one.goto(`${program.origin}/app`);
    await one.locator('.lk-world-card', { hasText: '苍穹纪元（示例）' }).locator('.lk-sample-badge').waitFor();
    await one.getByText('我的世界 · 2 个').waitFor();
    const listed = (await rpc('worldRepository.listWorlds', {})) as { name: string }[];
    expect(listed.filter((w) => w.name === '苍穹纪元（示例）')).toHaveLength(1);
    await one.close();
  });

  it('remembers the compact view and deletes a world after confirmation', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/app`);
    await page.getByText('全部世界').waitFor();
    await page.getByText('紧凑', { exact: true }).click();
    await page.locator('.lk-world-row').first().waitFor();
    await page.reload();
    await page.locator('.lk-world-row').first().waitFor();
    expect(await page.locator('.lk-world-card').count()).toBe(0);

    await page.getByPlaceholder('搜索世界、题材或标签').fill('远处');
    await page.getByRole('link', { name: '远处的改动' }).waitFor();
    expect(await page.locator('.lk-world-row').count()).toBe(1);
    page.once('dialog', (d) => {
      expect(d.message()).toBe('确认删除这个世界吗？该操作会同时删除分类、设定资料和关系数据。');
      void d.accept();
    });
    await page.locator('.lk-world-row', { hasText: '远处的改动' }).getByRole('button', { name: '删除' }).click();
    await page.getByText('没有找到相关世界').waitFor();
    await page.getByRole('button', { name: '清空搜索' }).first().click();
    await page.getByRole('link', { name: '林雾之境' }).waitFor();
    await page.close();
  });

  it('"新建世界" on another page of the library shell opens the dialog on the library', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/app/backups`);
    await page.getByRole('button', { name: '新建世界' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe('/app');
    await page.locator('.ant-modal-title', { hasText: '创建一个世界' }).waitFor();
    await page.close();
  });
});
