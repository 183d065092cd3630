// The relation graph page in the browser on a small world with stored relations and a reference field:
// the nodes and edges the core places, filters by category (a type the new category lacks falls back
// to all types) and by module, a selected node's side panel, and a type renamed in the manager.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Module {
  id: string;
  name: string;
  colorTone?: string;
}

interface RelationType {
  id: string;
  name: string;
}

describe('relation graph page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let page: Page;
  let worldId: string;
  let placeName: string;
  const ids: Record<string, string> = {};

  const nodes = () => page.locator('.lk-graph-node');
  const edges = () => page.locator('.lk-graph-edge');
  const heading = () => page.getByTestId('graph-heading');
  async function choose(label: string, option: string) {
    await page.getByRole('combobox', { name: label }).click();
    await page.locator(`.ant-select-dropdown:not(.ant-select-dropdown-hidden) .ant-select-item-option[title="${option}"]`).click();
  }

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '雾港群岛' } })).id;
    const modules = await callRpc<Module[]>(program, 'moduleRepository.listByWorld', { worldId });
    const faction = modules.find((m) => m.colorTone === 'faction' && m.name === '势力') ?? modules.find((m) => m.colorTone === 'faction')!;
    const place = modules.find((m) => m.colorTone === 'location')!;
    placeName = place.name;
    const now = new Date().toISOString();
    await callRpc(program, 'moduleRepository.create', {
      module: {
        id: 'module_people',
        worldId,
        name: '人物卡',
        colorTone: 'character',
        sortOrder: 0,
        fields: [{ id: 'field_faction', key: 'faction', label: '所属势力', type: 'entryRef', required: false, order: 1 }],
        createdAt: now,
        updatedAt: now,
      },
    });
    const add = async (key: string, moduleId: string, title: string, extra: object = {}) => {
      ids[key] = `entry_${key}`;
      await callRpc(program, 'entryRepository.create', {
        entry: { id: ids[key], worldId, moduleId, title, summary: '', notes: '', tags: [], createdAt: now, updatedAt: now, ...extra },
      });
    };
    await add('council', faction.id, '潮汐议会');
    await add('port', place.id, '雾港');
    await add('lin', 'module_people', '林雾', { summary: '港口的向导', fieldValues: { faction: [ids.council] } });
    await add('raven', 'module_people', '白鸦');
    const relate = (id: string, from: string, to: string, relationType: string) =>
      callRpc(program, 'relationRepository.create', { relation: { id, worldId, fromEntryId: from, toEntryId: to, relationType, createdAt: now } });
    await relate('rel_friend', ids.lin, ids.raven, '朋友');
    await relate('rel_govern', ids.council, ids.port, '管辖');
    context = await signedInContext(browser, program);
    page = await context.newPage();
    page.setDefaultTimeout(8000);
    await page.goto(`${program.origin}/world/${worldId}/relations`);
    await heading().waitFor();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('draws the stored relations and the field reference as edges between the entries', async () => {
    await expect.poll(() => heading().textContent()).toBe('当前显示 4 个节点、3 条关系/引用。全部模块。箭头表示原始关系方向。');
    expect(await nodes().count()).toBe(4);
    expect(await edges().count()).toBe(3);
    expect(await page.locator(`[data-edge^="entry_ref:${ids.lin}:faction:"]`).count()).toBe(1);
    expect(await page.locator('.lk-graph-edge.is-reference title').textContent()).toBe('林雾 所属势力 潮汐议会；方向：林雾 → 潮汐议会');
  });

  it('filters by category, dropping a type the new category does not offer', async () => {
    await choose('关系分类', '势力关系');
    await expect.poll(() => nodes().count()).toBe(2);
    expect(await edges().count()).toBe(1);
    await choose('关系类型', '管辖');
    await choose('关系分类', '人物关系');
    await expect.poll(() => page.locator('.lk-graph-toolbar').getByText('全部关系类型', { exact: true }).count()).toBe(1);
    await expect.poll(() => heading().textContent()).toBe('当前显示 2 个节点、1 条关系/引用。全部模块。箭头表示原始关系方向。');
    await page.getByRole('button', { name: '清空筛选' }).click();
    await expect.poll(() => nodes().count()).toBe(4);
  });

  it('filters by module with the related entries, then the module alone', async () => {
    await choose('模块', `${placeName}（1）`);
    await expect.poll(() => heading().textContent()).toBe(`当前显示 2 个节点、1 条关系/引用。${placeName}节点 + 关联条目。箭头表示原始关系方向。`);
    await page.getByText('只看选中模块').click();
    await expect.poll(() => nodes().count()).toBe(1);
    await page.getByRole('button', { name: '清空筛选' }).click();
    await expect.poll(() => nodes().count()).toBe(4);
  });

  it('shows the selected node in the side panel', async () => {
    await page.locator(`.lk-graph-node[data-node="${ids.lin}"] circle`).click();
    const side = page.locator('.lk-graph-side');
    await expect.poll(() => side.locator('h3').textContent()).toBe('林雾');
    expect(await side.locator('[data-figure="degree"] strong').textContent()).toBe('2');
    expect(await side.getByText('港口的向导').count()).toBe(1);
    expect(await side.getByText('林雾 朋友 白鸦').count()).toBe(1);
    expect(await side.getByText('方向：林雾 → 潮汐议会').count()).toBe(1);
  });

  it('renames a relation type in the manager and stores it', async () => {
    await page.getByRole('button', { name: '管理关系类型' }).click();
    const dialog = page.getByRole('dialog');
    const row = dialog.locator('.lk-type-row', { has: page.locator('input[value="朋友"]') });
    await row.getByLabel('名称').fill('挚友');
    await dialog.getByRole('button', { name: '保存关系类型' }).click();
    await dialog.waitFor({ state: 'hidden' });
    const catalog = await callRpc<RelationType[]>(program, 'relationTypeCatalog.read', { worldId });
    const renamed = catalog.find((t) => t.name === '挚友');
    expect(renamed).toBeDefined();
    expect(renamed!.id).not.toBe('reltype-character-friend');
    expect(catalog.find((t) => t.name === '朋友')?.id).toBe('reltype-character-friend');
    expect(new Set(catalog.map((t) => t.id)).size).toBe(catalog.length);
  });
});
