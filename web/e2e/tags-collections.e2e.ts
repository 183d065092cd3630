// The tag index in the browser: a tag renamed and then merged into another on every entry that carries
// it, the detail following the new name, the link into the entry list's tag filter, removal after a
// confirmation, and the page in English. Screenshots go to $LOREKEEP_SHOTS when it is set.
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('tag index page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const modules: Record<string, string> = {};
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);

  const entry = (id: string, module: string, title: string, tags: string[], updatedAt: string) =>
    rpc('entryRepository.create', {
      entry: {
        id, worldId, moduleId: modules[module], title, summary: '', notes: '', tags, fieldValues: {},
        createdAt: '2026-03-01T08:00:00.000Z', updatedAt,
      },
    });
  const tagsOf = async (id: string) => (await rpc<{ tags: string[] }>('entryRepository.getById', { id })).tags;
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };
  // A notice in the corner can lie over the detail's buttons: close it once it was read.
  const closeNotices = async (page: Page) => {
    for (const close of await page.locator('.ant-notification-notice-close').all()) await close.click();
    await page.locator('.ant-notification-notice').first().waitFor({ state: 'detached' });
  };
  const row = (page: Page, name: string) => page.locator('.lk-tag-row', { has: page.locator('strong', { hasText: new RegExp(`^${name}$`) }) });

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '标签群岛' } })).id;
    for (const m of await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId })) modules[m.name] = m.id;
    await entry('e_lin', '人物', '林雾', ['龙裔', '北境'], '2026-03-02T08:00:00.000Z');
    await entry('e_isera', '人物', '伊瑟拉', ['龙族', 'Northern'], '2026-03-03T08:00:00.000Z');
    await entry('e_port', '地点', '霜城', [' 北境 '], '2026-03-04T08:00:00.000Z');
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('renames and merges a tag, the entries follow, and the detail links into the entry list', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/tags`);
    await row(page, '北境').waitFor();
    expect(await row(page, '北境').innerText()).toContain('2 次 · 2 个模块');
    await shot(page, 'tags-zh.png');

    // Rename 龙裔 to 龙血.
    await row(page, '龙裔').click();
    await page.locator('.lk-tag-detail h2', { hasText: '龙裔' }).waitFor();
    await page.getByRole('button', { name: '改名' }).click();
    const input = page.getByLabel('新标签名');
    await input.fill('龙血');
    await page.getByRole('button', { name: '确认改名' }).click();
    await page.getByText('“龙裔”已改为“龙血”。').waitFor();
    await closeNotices(page);
    await page.locator('.lk-tag-detail h2', { hasText: '龙血' }).waitFor();
    expect(await tagsOf('e_lin')).toEqual(['龙血', '北境']);

    // Merge 龙血 into 龙族: both entries now carry 龙族, and the detail lists them.
    await page.getByRole('button', { name: '合并' }).click();
    await page.getByLabel('新标签名').fill('龙族');
    await page.getByRole('button', { name: '确认合并' }).click();
    await page.getByText('“龙血”已合并到“龙族”。').waitFor();
    await closeNotices(page);
    await page.locator('.lk-tag-detail h2', { hasText: '龙族' }).waitFor();
    expect(await tagsOf('e_lin')).toEqual(['龙族', '北境']);
    expect(await tagsOf('e_isera')).toEqual(['龙族', 'Northern']);
    await page.locator('.lk-tag-entries li').nth(1).waitFor();
    expect(await page.locator('.lk-tag-entries li').count()).toBe(2);
    expect(await row(page, '龙血').count()).toBe(0);

    // A rename to the same tag in another letter case closes without writing.
    await page.getByRole('button', { name: '改名' }).click();
    await page.getByLabel('新标签名').fill('龙族');
    await page.getByRole('button', { name: '确认改名' }).click();
    expect(await tagsOf('e_isera')).toEqual(['龙族', 'Northern']);

    await page.getByRole('link', { name: '去条目页筛选' }).click();
    await page.waitForURL((url) => url.pathname.endsWith('/entries') && url.searchParams.get('tag') === '龙族');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('removes a tag after a confirmation and reads in English', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/tags`);
    await row(page, 'Northern').click();
    await page.locator('.lk-tag-detail h2', { hasText: 'Northern' }).waitFor();
    let asked = '';
    page.once('dialog', (d) => {
      asked = d.message();
      void d.accept();
    });
    await page.getByRole('button', { name: '移除' }).click();
    await page.getByText('已从相关条目中移除“Northern”。').waitFor();
    expect(asked).toBe('确定要从所有条目中移除“Northern”标签吗？条目本身不会被删除。');
    expect(await tagsOf('e_isera')).toEqual(['龙族']);

    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.reload();
    await page.getByRole('heading', { name: 'Tag Index' }).waitFor();
    await page.getByText('Filter in Entries').waitFor();
    await shot(page, 'tags-en.png');
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    await page.close();
  });
});

describe('annotation board page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const modules: Record<string, string> = {};
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const annotate = (targetType: string, targetId: string, kind: string, content: string, fieldKey?: string) =>
    rpc<{ id: string }>('annotationRepository.create', { worldId, targetType, targetId, kind, content, fieldKey });
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '批注群岛' } })).id;
    for (const m of await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId })) modules[m.name] = m.id;
    await rpc('entryRepository.create', {
      entry: {
        id: 'e_lin', worldId, moduleId: modules['人物'], title: '林雾', summary: '', notes: '', tags: [], fieldValues: {},
        createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z',
      },
    });
    await annotate('entry', 'e_lin', 'todo', '补充童年经历');
    await annotate('field', 'e_lin', 'confirm', '年龄还要核对', 'age');
    await annotate('career', 'e_lin', 'idea', '也许做过领航人');
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('filters by kind and search, completes an annotation and reopens it', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/annotations`);
    const cards = page.locator('.lk-annotation-card');
    await cards.nth(2).waitFor();
    expect(await page.locator('[data-counter="open"] strong').innerText()).toBe('3');
    await page.getByText('人物 · 字段批注').waitFor();
    await page.getByText('人物 · 职业与身份批注').waitFor();
    await shot(page, 'annotations-zh.png');

    await page.getByPlaceholder('搜索批注内容、条目或字段').fill('童年');
    await expect.poll(() => cards.count()).toBe(1);
    await page.getByPlaceholder('搜索批注内容、条目或字段').fill('');
    await expect.poll(() => cards.count()).toBe(3);

    await page.getByLabel('批注类型').click();
    await page.locator('.ant-select-item-option', { hasText: '灵感' }).click();
    await expect.poll(() => cards.count()).toBe(1);
    await cards.first().getByRole('button', { name: '标为完成' }).click();
    await page.getByText('这条批注已移入已完成。').waitFor();
    await expect.poll(() => cards.count()).toBe(0);
    await page.getByText('当前筛选下没有批注').waitFor();
    expect(await page.locator('[data-counter="resolved"] strong').innerText()).toBe('1');
    const stored = await rpc<{ status: string; content: string }[]>('annotationRepository.listByWorld', { worldId });
    expect(stored.find((a) => a.content === '也许做过领航人')?.status).toBe('resolved');

    await page.getByText('已完成 1').click();
    await cards.first().getByRole('button', { name: '重新打开' }).click();
    await page.getByText('这条批注已回到未处理列表。').waitFor();
    expect(await page.locator('[data-counter="open"] strong').innerText()).toBe('3');

    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.goto(`${program.origin}/world/${worldId}/annotations`);
    await page.getByRole('heading', { name: 'Creative Notes' }).waitFor();
    await page.locator('.lk-annotation-card').nth(2).waitFor();
    await shot(page, 'annotations-en.png');
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    expect(errors).toEqual([]);
    await page.close();
  });
});
