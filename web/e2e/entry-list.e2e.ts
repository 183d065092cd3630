// The entry list end to end: a search and a tag chosen on a card go into the address and survive a
// reload; a move in custom order, a batch tag and entries filed in a folder from the tree view are
// written to the store and read back after a reload; the current result downloads as a document; a
// long list keeps only the rows on screen in the page while the keyboard reaches its end.
import fs from 'node:fs';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Entry {
  id: string;
  tags: string[];
  sortOrder?: number;
}

const stamp = (day: number, second: number) => new Date(Date.UTC(2026, 0, day, 0, 0, second)).toISOString();

describe('entry list', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let moduleId: string;
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);

  const entry = (worldOf: string, moduleOf: string, id: string, title: string, i: number, extra: object = {}) =>
    rpc('entryRepository.create', {
      entry: {
        id, worldId: worldOf, moduleId: moduleOf, title, summary: '', notes: '', tags: [], fieldValues: {},
        createdAt: stamp(1, i), updatedAt: stamp(2, i), sortOrder: (i + 1) * 1000, ...extra,
      },
    });

  const titles = async (page: Page) => page.locator('article .lk-entry-title').allInnerTexts();
  const count = (page: Page) => page.locator('.lk-entry-count');

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '群岛' } })).id;
    const modules = await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId });
    moduleId = modules.find((m) => m.name === '地点')!.id;
    const rows: [string, string, object][] = [
      ['e_harbour', '风暴港', { tags: ['远航'], summary: '群岛最大的港口' }],
      ['e_lighthouse', '白石灯塔', { notes: '夜里为船指路' }],
      ['e_market', '潮汐集市', { tags: ['远航', '贸易'] }],
      ['e_shrine', '海神祠', {}],
      ['e_reef', '黑礁', { tags: ['危险'] }],
    ];
    for (const [i, [id, title, extra]] of rows.entries()) await entry(worldId, moduleId, id, title, i, extra);
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  const open = async (search = '') => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/entries${search}`);
    await count(page).waitFor();
    return page;
  };

  it('searches through the address and keeps the search after a reload', async () => {
    const page = await open();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：5 条');
    await page.getByPlaceholder('搜索设定标题、简介、备注、标签').fill('指路');
    await expect.poll(() => titles(page)).toEqual(['白石灯塔']);
    expect(new URL(page.url()).searchParams.get('q')).toBe('指路');
    await page.reload();
    await expect.poll(() => titles(page)).toEqual(['白石灯塔']);
    expect(await page.getByPlaceholder('搜索设定标题、简介、备注、标签').inputValue()).toBe('指路');
    await page.close();
  });

  it('filters by a tag chosen on a card and clears it again', async () => {
    const page = await open();
    await page.locator('[data-entry-id="e_harbour"] .lk-entry-tag', { hasText: '远航' }).click();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：2 条');
    expect(new URL(page.url()).searchParams.get('tag')).toBe('远航');
    await page.getByText('当前按标签').waitFor();
    expect((await titles(page)).sort()).toEqual(['潮汐集市', '风暴港'].sort());
    await page.reload();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：2 条');
    await page.locator('.lk-entry-tag-note').getByRole('button', { name: '清空筛选' }).click();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：5 条');
    expect(new URL(page.url()).search).toBe('');
    await page.close();
  });

  it.each([
    { name: 'a hidden or missing module', search: '?moduleId=nothing&q=%E6%B8%AF', want: '?q=%E6%B8%AF' },
    { name: 'an unknown scope', search: '?scope=everything', want: '' },
    { name: 'a reference field that does not exist', search: `?refModule=nothing&refField=none&refTarget=e_reef`, want: '' },
  ])('corrects $name in the address without a word', async ({ search, want }) => {
    const page = await open(search);
    await expect.poll(() => new URL(page.url()).search).toBe(want);
    await page.close();
  });

  it('moves an entry up in custom order, stores it and shows it after a reload', async () => {
    const page = await open(`?moduleId=${moduleId}`);
    await page.locator('.lk-entry-toolbar .ant-select').click();
    await page.locator('.ant-select-item-option', { hasText: '自定义排序' }).click();
    await expect.poll(() => titles(page)).toEqual(['风暴港', '白石灯塔', '潮汐集市', '海神祠', '黑礁']);
    await page.locator('[data-entry-id="e_market"]').getByRole('button', { name: '上移' }).click();
    await expect.poll(() => titles(page)).toEqual(['风暴港', '潮汐集市', '白石灯塔', '海神祠', '黑礁']);
    const ids = await rpc<string[]>('entryList.displayedIds', { query: { worldId, moduleId, sortMode: 'custom' } });
    expect(ids.slice(0, 3)).toEqual(['e_harbour', 'e_market', 'e_lighthouse']);
    await page.reload();
    await expect.poll(() => titles(page)).toEqual(['风暴港', '潮汐集市', '白石灯塔', '海神祠', '黑礁']);
    expect(await page.locator('[data-entry-id="e_harbour"]').getByRole('button', { name: '上移' }).isDisabled()).toBe(true);
    await page.close();
  });

  it('adds a tag to the chosen entries in one go and reads it back after a reload', async () => {
    const page = await open();
    await page.getByRole('button', { name: '整理资料' }).click();
    const tagBox = page.getByPlaceholder('例如：待细化 / 海洋生物 / 核心设定');
    await tagBox.fill('待细化');
    await page.getByRole('button', { name: '添加标签' }).click();
    await page.getByText('还没有选择条目').waitFor();
    for (const id of ['e_shrine', 'e_reef']) await page.locator(`[data-entry-id="${id}"]`).getByText('选择').click();
    await page.getByText('已选择 2 条；这里只做批量归类、标签和顺序整理，不改变设定的分类类型。').waitFor();
    await page.getByRole('button', { name: '添加标签' }).click();
    await page.getByText('已为 2 个条目添加“待细化”。').waitFor();
    for (const id of ['e_shrine', 'e_reef']) {
      expect((await rpc<Entry>('entryRepository.getById', { id })).tags).toContain('待细化');
    }
    expect((await rpc<Entry>('entryRepository.getById', { id: 'e_harbour' })).tags).toEqual(['远航']);
    await page.reload();
    await page.locator('[data-entry-id="e_reef"] .lk-entry-tag', { hasText: '待细化' }).waitFor();
    await page.locator('[data-entry-id="e_reef"] .lk-entry-tag', { hasText: '待细化' }).click();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：2 条');
    await page.close();
  });

  it('files chosen entries in a new folder from the tree view and keeps them there after a reload', async () => {
    const page = await open(`?moduleId=${moduleId}`);
    await page.locator('.lk-entry-toolbar').getByText('树形', { exact: true }).click();
    await page.getByPlaceholder('新的分类名称').fill('北岸');
    await page.getByRole('button', { name: '新增分类' }).click();
    const folder = page.locator('.lk-tree-folder', { has: page.getByRole('button', { name: '北岸' }) });
    await folder.locator('.lk-tree-folder-head').getByText('0 条').waitFor();
    await page.getByRole('button', { name: '整理资料' }).click();
    for (const id of ['e_harbour', 'e_lighthouse']) await page.locator(`.lk-tree-entries [data-entry-id="${id}"] .ant-checkbox`).click();
    await page.getByRole('combobox', { name: '移动到分类' }).click();
    await page.locator('.ant-select-item-option', { hasText: '北岸' }).click();
    await page.locator('.lk-entry-batch').getByRole('button', { name: '移动到分类' }).click();
    await page.getByText('已将 2 个条目整理到“北岸”。').waitFor();
    await folder.locator('.lk-tree-folder-head').getByText('2 条').waitFor();
    const folderId = await folder.getAttribute('data-folder-id');
    const filed = await rpc<{ total: number }>('entryList.query', { query: { worldId, moduleId, treeFolderId: folderId } });
    expect(filed.total).toBe(2);
    await page.reload();
    await folder.locator('.lk-tree-folder-head').getByText('2 条').waitFor();
    expect((await folder.locator('.lk-tree-entries li').allInnerTexts()).sort()).toEqual(['白石灯塔', '风暴港'].sort());
    await page.close();
  });

  it('narrows a module by a filterable field and by a reference, the reference kept in the address', async () => {
    const ships = 'module_ships';
    await rpc('moduleRepository.create', {
      module: {
        id: ships, worldId, name: '航船', description: '', colorTone: 'rule', isSystem: false, sortOrder: 9000,
        fields: [
          { id: 'f_rank', key: 'rank', label: '船级', type: 'singleSelect', required: false, order: 0, filterable: true, options: ['商船', '旗舰'] },
          { id: 'f_port', key: 'port', label: '母港', type: 'entryRef', required: false, order: 1, allowedModuleIds: [moduleId] },
        ],
        createdAt: stamp(1, 0), updatedAt: stamp(1, 0),
      },
    });
    const ship = (id: string, title: string, i: number, rank: string, port: unknown) =>
      entry(worldId, ships, id, title, 100 + i, { fieldValues: { rank, port } });
    await ship('s_tide', '潮汐号', 0, '旗舰', 'e_harbour');
    await ship('s_gull', '海鸥号', 1, '商船', ['e_harbour', 'e_reef']);
    await ship('s_salt', '盐风号', 2, '商船', { id: 'e_reef' });

    const page = await open(`?moduleId=${ships}`);
    await expect.poll(() => count(page).innerText()).toBe('当前结果：3 条');
    await page.getByRole('button', { name: '更多筛选' }).click();
    await page.getByRole('combobox', { name: '船级' }).click();
    await page.locator('.ant-select-item-option', { hasText: '商船' }).click();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：2 条');
    await page.getByRole('button', { name: '清除填写项筛选' }).click();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：3 条');

    await page.getByRole('combobox', { name: '按关联填写项' }).click();
    await page.locator('.ant-select-item-option', { hasText: '母港' }).click();
    await page.getByRole('combobox', { name: '关联到' }).click();
    await page.locator('.ant-select-item-option', { hasText: '地点 / 黑礁' }).click();
    // A reference written as a list or as a map counts like a plain one.
    await expect.poll(() => titles(page).then((t) => t.sort())).toEqual(['海鸥号', '盐风号'].sort());
    const address = new URL(page.url()).searchParams;
    expect([address.get('moduleId'), address.get('refModule'), address.get('refField'), address.get('refTarget')]).toEqual([ships, ships, 'port', 'e_reef']);
    await page.reload();
    await expect.poll(() => count(page).innerText()).toBe('当前结果：2 条');
    await page.close();
  });

  it('marks a favourite on its card and lists it under the favourites scope', async () => {
    const page = await open();
    await page.locator('[data-entry-id="e_shrine"]').getByRole('button', { name: '收藏', exact: true }).click();
    await page.locator('[data-entry-id="e_shrine"]').getByRole('button', { name: '取消收藏' }).waitFor();
    expect((await rpc<{ isFavorite?: boolean }>('entryRepository.getById', { id: 'e_shrine' })).isFavorite).toBe(true);
    await page.getByRole('tab', { name: '收藏设定' }).click();
    await expect.poll(() => titles(page)).toEqual(['海神祠']);
    expect(new URL(page.url()).searchParams.get('scope')).toBe('favorites');
    await page.close();
  });

  it('creates an entry in the active module at once, or in a module chosen from its picker', async () => {
    const page = await open(`?moduleId=${moduleId}`);
    await page.locator('.lk-entry-list-actions').getByRole('button', { name: '新建设定' }).click();
    await expect.poll(() => new URL(page.url()).pathname + new URL(page.url()).search).toBe(`/world/${worldId}/entries/new?moduleId=${moduleId}`);
    await page.goto(`${program.origin}/world/${worldId}/entries`);
    await page.locator('.lk-entry-list-actions').getByRole('button', { name: '新建设定' }).click();
    const choice = page.locator('.lk-entry-create-list li', { hasText: '将新设定归入「地点」分类，并按该分类的设定卡片填写内容。' });
    await choice.getByRole('button', { name: '在该分类下新建' }).click();
    await expect.poll(() => new URL(page.url()).search).toBe(`?moduleId=${moduleId}`);
    expect(new URL(page.url()).pathname).toBe(`/world/${worldId}/entries/new`);
    await page.close();
  });

  it('follows entries made elsewhere while it is open', async () => {
    const page = await open(`?moduleId=${moduleId}`);
    const before = Number(/(\d+)/.exec(await count(page).innerText())![1]);
    await entry(worldId, moduleId, 'e_cove', '月牙湾', 300);
    await expect.poll(() => count(page).innerText()).toBe(`当前结果：${before + 1} 条`);
    await page.close();
  });

  it('exports the current result as a readable document, and warns when nothing is displayed', async () => {
    // Without a module: the module's list shows its folder tree since an earlier case made a folder.
    const page = await open(`?q=${encodeURIComponent('指路')}`);
    await expect.poll(() => titles(page)).toEqual(['白石灯塔']);
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '导出当前结果' }).click()]);
    expect(download.suggestedFilename()).toBe('群岛-条目结果.html');
    const html = fs.readFileSync((await download.path())!, 'utf8');
    expect(html).toContain('<h1>群岛-条目结果</h1>');
    expect(html).toContain('模块：全部');
    expect(html).toContain('当前结果：1 条');
    expect(html).toContain('关键词：指路');
    expect(html).toContain('<h4>白石灯塔</h4>');
    expect(html).toContain('夜里为船指路');
    expect(html).not.toContain('风暴港');
    await page.getByText('已导出 1 条当前筛选结果，可直接用浏览器打开查看。').waitFor();

    await page.getByPlaceholder('搜索设定标题、简介、备注、标签').fill('无此设定');
    await expect.poll(() => count(page).innerText()).toBe('当前结果：0 条');
    await page.getByRole('button', { name: '导出当前结果' }).click();
    await page.getByText('当前筛选结果为空，调整筛选条件后再导出。').waitFor();
    await page.close();
  });

  it('keeps only the rows on screen in the page and reaches the last one from the keyboard', async () => {
    const bigWorld = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '长卷' } })).id;
    const bigModule = (await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId: bigWorld }))[1].id;
    const total = 450;
    await Promise.all(
      Array.from({ length: 9 }, async (_, lane) => {
        for (let i = lane; i < total; i += 9) await entry(bigWorld, bigModule, `big_${i}`, `卷 ${i}`, i);
      }),
    );
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${bigWorld}/entries`);
    await expect.poll(() => count(page).innerText()).toBe(`当前结果：${total} 条`);
    await page.locator('article').first().waitFor();
    expect(await page.locator('article').count()).toBeLessThan(60);
    // Newest first: the last row is the first entry made.
    await page.locator('article').first().focus();
    await page.keyboard.press('End');
    await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-entry-id'))).toBe('big_0');
    expect(await page.locator('article').count()).toBeLessThan(60);
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    const above = await page.evaluate(() => document.activeElement?.getAttribute('data-position'));
    expect(Number(above)).toBe(total - 1 - 3 * (await columnsOf(page)));
    // A change while the end is on screen reloads that window, not just the first one.
    await entry(bigWorld, bigModule, 'big_new', '卷 新', total + 1);
    await expect.poll(() => count(page).innerText()).toBe(`当前结果：${total + 1} 条`);
    await expect.poll(() => page.locator('[data-entry-id="big_0"]').getAttribute('data-position')).toBe(String(total));
    await expect.poll(() => page.locator('.lk-entry-pending').count()).toBe(0);
    await page.close();
  });
});

/** Cards sit side by side: the number in the first line of the list. */
async function columnsOf(page: Page): Promise<number> {
  return page.evaluate(() => document.querySelector('.lk-entry-line')?.querySelectorAll('article, .lk-entry-pending').length ?? 1);
}
