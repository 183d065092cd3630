// The tag index in the browser: a tag renamed and then merged into another on every entry that carries
// it, the detail following the new name, the link into the entry list's tag filter, removal after a
// confirmation, and the page in English; a setting pack filled from its main entry's relations (once),
// entries added and removed, a pack that holds something kept; the annotation board. Screenshots go to
// $LOREKEEP_SHOTS when it is set.
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

const shot = async (page: Page, name: string) => {
  if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
};

// A notice in the corner can lie over the detail's buttons: close it once it was read.
const closeNotices = async (page: Page) => {
  for (const close of await page.locator('.ant-notification-notice-close').all()) await close.click();
  await page.locator('.ant-notification-notice').first().waitFor({ state: 'detached' });
};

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

describe('setting packs page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const modules: Record<string, string> = {};
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const entry = (id: string, module: string, title: string, updatedAt: string) =>
    rpc('entryRepository.create', {
      entry: {
        id, worldId, moduleId: modules[module], title, summary: '', notes: '', tags: [], fieldValues: {},
        createdAt: '2026-03-01T08:00:00.000Z', updatedAt,
      },
    });
  const relate = (id: string, from: string, to: string, relationType: string, roles: object = {}) =>
    rpc('relationRepository.create', {
      relation: { id, worldId, fromEntryId: from, toEntryId: to, relationType, createdAt: '2026-03-01T08:00:00.000Z', ...roles },
    });
  const row = (page: Page, title: string) =>
    page.locator('.lk-pack-row', { has: page.locator('.lk-pack-title', { hasText: new RegExp(`^${title}$`) }) });

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '设定包群岛' } })).id;
    for (const m of await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId })) modules[m.name] = m.id;
    await entry('e_lin', '人物', '林雾', '2026-03-02T08:00:00.000Z');
    await entry('e_isera', '人物', '伊瑟拉', '2026-03-03T08:00:00.000Z');
    await entry('e_bo', '人物', '柏舟', '2026-03-04T08:00:00.000Z');
    await entry('e_port', '地点', '霜港', '2026-03-05T08:00:00.000Z');
    await relate('rel_a', 'e_lin', 'e_isera', '朋友', { toRoleLabel: '挚友' });
    await relate('rel_b', 'e_bo', 'e_lin', '师徒', { fromRoleLabel: '师父' });
    await relate('rel_c', 'e_lin', 'e_port', '出生地');
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('fills a pack from its main entry relations, once', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/collections`);
    await page.getByText('还没有设定包。', { exact: false }).waitFor();

    await page.getByRole('button', { name: '新建设定包' }).click();
    await page.getByLabel('设定包名称').fill('林雾的故事');
    await page.getByRole('button', { name: '创建设定包' }).click();
    await page.getByText('“林雾的故事”可以开始收纳条目了。').waitFor();
    await closeNotices(page);
    await page.locator('.lk-pack-detail h2', { hasText: '林雾的故事' }).waitFor();

    // Generation asks for a main entry first.
    await page.getByRole('button', { name: '从主条目关系生成' }).click();
    await page.getByText('先在设定包说明里选择一个主条目，再从它的关系生成目录。').waitFor();
    await closeNotices(page);

    await page.getByRole('button', { name: '设定包说明' }).click();
    const dialog = page.locator('.ant-modal', { hasText: '关联主条目' });
    await dialog.getByRole('textbox', { name: '设定包说明' }).fill('林雾一生的来龙去脉');
    await dialog.getByLabel('搜索主条目').fill('林雾');
    await dialog.locator('.lk-pack-choices li', { hasText: '林雾' }).first().getByRole('button', { name: '选择' }).click();
    await dialog.getByRole('button', { name: '保存' }).click();
    await page.getByText('说明和关联主条目已更新。').waitFor();
    await closeNotices(page);
    await page.locator('.lk-pack-main strong', { hasText: '林雾' }).waitFor();

    await page.getByRole('button', { name: '从主条目关系生成' }).click();
    const candidates = page.locator('.lk-pack-candidates li');
    await candidates.nth(2).waitFor();
    // By module name, then title, in Chinese collation: 地点 before 人物, 柏舟 before 伊瑟拉.
    expect(await candidates.allInnerTexts()).toEqual([
      expect.stringMatching(/^地点\s*霜港\s*关联到：出生地$/),
      expect.stringMatching(/^人物\s*柏舟\s*关联自：师徒（师父）$/),
      expect.stringMatching(/^人物\s*伊瑟拉\s*关联到：朋友（挚友）$/),
    ]);
    await shot(page, 'packs-generate-zh.png');
    await page.getByRole('button', { name: '生成目录' }).click();
    await page.getByText('已根据主条目关系加入 3 个相关条目。').waitFor();
    await closeNotices(page);
    await row(page, '人物').waitFor();
    await row(page, '地点').waitFor();
    expect(await row(page, '林雾的故事').innerText()).toContain('0 / 3');
    expect(await row(page, '人物').innerText()).toContain('2 / 2');

    const nodes = await rpc<{ id: string; title: string; nodeType: string; parentId: string | null; refId?: string }[]>(
      'treeNodeRepository.listWorldEntryCollections',
      { worldId },
    );
    const byTitle = (t: string) => nodes.find((n) => n.nodeType === 'folder' && n.title === t)!;
    const pack = byTitle('林雾的故事');
    expect(byTitle('人物').parentId).toBe(pack.id);
    expect(byTitle('地点').parentId).toBe(pack.id);
    expect(nodes.filter((n) => n.nodeType === 'entry').map((n) => n.refId).sort()).toEqual(['e_bo', 'e_isera', 'e_port']);

    // A second run finds nothing left to file.
    await page.getByRole('button', { name: '从主条目关系生成' }).click();
    await page.getByText('暂无可生成的候选条目。', { exact: false }).waitFor();
    await page.getByRole('button', { name: '取消' }).click();
    expect((await rpc<unknown[]>('treeNodeRepository.listWorldEntryCollections', { worldId })).length).toBe(nodes.length);

    // The preview and the collected entries list the whole subtree.
    expect(await page.locator('.lk-pack-collected li').count()).toBe(3);
    await shot(page, 'packs-zh.png');

    // Collapsing hides the child folders; expanding shows them again.
    await page.getByRole('button', { name: '收起' }).click();
    await expect.poll(() => row(page, '人物').count()).toBe(0);
    await page.getByRole('button', { name: '展开' }).click();
    await row(page, '人物').waitFor();
    expect(errors).toEqual([]);
    await page.close();
  });

  it('adds and removes an entry, refuses to delete a pack that holds something, and reads in English', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/collections`);
    await row(page, '地点').click();
    await page.locator('.lk-pack-detail h2', { hasText: '地点' }).waitFor();

    await page.getByRole('button', { name: '加入条目' }).click();
    await page.getByLabel('搜索要加入的条目').fill('伊瑟拉');
    await page.locator('.lk-pack-choices li', { hasText: '伊瑟拉' }).getByRole('button', { name: '加入' }).click();
    await page.getByText('“伊瑟拉”已加入“地点”。').waitFor();
    await page.keyboard.press('Escape');
    await closeNotices(page);
    await expect.poll(() => page.locator('.lk-pack-collected li').count()).toBe(2);

    let asked = '';
    page.once('dialog', (d) => {
      asked = d.message();
      void d.accept();
    });
    await page.locator('.lk-pack-collected li', { hasText: '霜港' }).getByRole('button', { name: '移出' }).click();
    await page.getByText('条目本身仍保留在原模块中。').waitFor();
    expect(asked).toBe('确定把“霜港”从设定包中移出吗？条目本身不会被删除。');
    await closeNotices(page);
    await expect.poll(() => page.locator('.lk-pack-collected li').count()).toBe(1);

    page.once('dialog', (d) => void d.accept());
    await page.getByRole('button', { name: '删除', exact: true }).click();
    await page.getByText('这个设定包里还有子设定包或条目。请先移出内容，再删除设定包。').waitFor();
    await closeNotices(page);
    expect(await row(page, '地点').count()).toBe(1);

    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.reload();
    await page.getByRole('heading', { name: 'Setting Packs' }).waitFor();
    await page.getByRole('button', { name: 'Generate from Main Entry Relationships' }).waitFor();
    await shot(page, 'packs-en.png');
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    await page.close();
  });
});
