// The entry editor's relation panel end to end: a new character gets a faction reference, a world
// date, a relation whose target and type are chosen in the panel, a relation of a newly typed type
// and a career record; saved and reloaded, all of it is there in the page and through the RPC API;
// the faction's editor reads the relation from its own end through the type's reverse wording and
// lists the reference field; a relation removed in batch mode is gone once the entry is saved.
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Entry {
  id: string;
  title: string;
  fieldValues: Record<string, unknown>;
}

interface Relation {
  id: string;
  fromEntryId: string;
  toEntryId: string;
  relationType: string;
  relationTypeCategory?: string;
  roleName?: string;
  termStatus?: string;
  termStartText?: string;
  note?: string;
}

const STAMP = '2026-01-01T00:00:00.000Z';
const FACTIONS = 'module_factions';
const PEOPLE = 'module_people';

const module = (id: string, worldId: string, name: string, colorTone: string, sortOrder: number, fields: object[]) => ({
  id, worldId, name, description: '', colorTone, isSystem: false, sortOrder, fields, createdAt: STAMP, updatedAt: STAMP,
});

const entry = (id: string, worldId: string, moduleId: string, title: string, sortOrder: number) => ({
  id, worldId, moduleId, title, summary: '', notes: '', tags: [], fieldValues: {}, sortOrder, createdAt: STAMP, updatedAt: STAMP,
});

/** The stored relations as "type → target" lines, sorted, with the texts a case reads. */
const outline = (relations: Relation[]) =>
  relations
    .map((r) => [r.relationType, r.toEntryId, r.relationTypeCategory, r.roleName ?? '', r.termStatus, r.termStartText ?? '', r.note ?? ''].join(' | '))
    .sort();

describe('entry relation panel', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;

  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const saveButton = (page: Page) => page.getByRole('button', { name: '保存', exact: true });
  const chooseOption = async (page: Page, select: Locator, option: string) => {
    await select.click();
    await page.locator(`.ant-select-dropdown:visible .ant-select-item-option[title="${option}"]`).click();
  };
  const rowTexts = (list: Locator) => list.locator('.lk-relation-sentence').allTextContents();

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '潮汐群岛' } })).id;
    await rpc('moduleRepository.create', { module: module(FACTIONS, worldId, '海上势力', 'faction', 9000, []) });
    await rpc('moduleRepository.create', {
      module: module(PEOPLE, worldId, '航海人物', 'character', 9100, [
        { id: 'field_faction', key: 'faction', label: '所属势力', type: 'entryRef', required: false, order: 1, allowedModuleIds: [FACTIONS], referenceMode: 'single' },
        { id: 'field_born', key: 'born', label: '诞生', type: 'worldDate', required: false, order: 2, timeline: true, calendarRole: 'birth' },
      ]),
    });
    await rpc('entryRepository.create', { entry: entry('entry_council', worldId, FACTIONS, '潮汐议会', 1) });
    await rpc('entryRepository.create', { entry: entry('entry_ash', worldId, FACTIONS, '灰烬教团', 2) });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('records relations and a career with a new character, keeps them, reads them from the other end and removes one', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    const dialogs: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    // Every question the panel asks is answered yes; its text is checked below.
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.accept();
    });
    await page.goto(`${program.origin}/world/${worldId}/entries/new?moduleId=${PEOPLE}`);
    await page.getByRole('toolbar', { name: '设定操作' }).getByText('新建设定', { exact: true }).waitFor();
    await page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').fill('林夕');

    // A reference to the faction and a world date among the fields.
    const faction = page.locator('[data-field-key="faction"]');
    await faction.getByLabel('所属势力：搜索').fill('潮汐');
    await faction.locator('.lk-reference-node', { hasText: '潮汐议会' }).click();
    await faction.locator('[data-ref-id="entry_council"]').getByText('潮汐议会 · 海上势力').waitFor();
    const born = page.locator('[data-field-key="born"]');
    await born.getByLabel('诞生：年份').fill('1203');
    await born.getByLabel('诞生：日期').fill('15');
    await born.getByText('当前显示：1203年 第1月15日').waitFor();

    // A relation: the target found by a search, a faction type chosen by its quick button, a note.
    const panel = page.locator('#entry-relations');
    const outgoing = panel.locator('[aria-label="我关联了谁"]');
    const candidates = outgoing.locator('[aria-label="可关联条目"]');
    await outgoing.getByText('共 2 个可关联条目，按模块分组显示。').waitFor();
    await outgoing.getByLabel('搜索目标设定').fill('潮汐');
    await outgoing.getByText('全部模块 · 搜索“潮汐”：1 / 2 个条目').waitFor();
    await candidates.getByRole('option', { name: '潮汐议会' }).click();
    await chooseOption(page, outgoing.getByLabel('关系分类'), '势力关系');
    const quick = outgoing.locator('[aria-label="常用关系"]');
    await quick.getByRole('button', { name: '隶属于', exact: true }).click();
    await expect.poll(() => quick.locator('.ant-btn-primary').allTextContents()).toEqual(['隶属于']);
    await outgoing.getByLabel('关系备注').fill(' 议会的耳目 ');
    await outgoing.getByRole('button', { name: '新增关系' }).click();
    const myList = outgoing.locator('[aria-label="我的关系"]');
    await myList.getByText('林夕 隶属于 潮汐议会', { exact: true }).waitFor();
    await myList.getByText('方向：林夕 → 潮汐议会', { exact: true }).waitFor();
    // The form is ready for the next relation: no target, the category's first type, no note.
    await expect.poll(() => candidates.locator('[aria-selected="true"]').count()).toBe(0);
    expect(await outgoing.getByLabel('关系备注').inputValue()).toBe('');

    // A second relation of a type typed after "+ 新建关系类型", to the other faction.
    await outgoing.getByLabel('搜索目标设定').fill('');
    await candidates.getByRole('option', { name: '灰烬教团' }).click();
    await chooseOption(page, outgoing.getByLabel('关系类型'), '+ 新建关系类型');
    await outgoing.getByPlaceholder('输入新的关系类型，例如：守护 / 供奉 / 贸易往来').fill('贸易往来');
    await outgoing.getByRole('button', { name: '新增关系' }).click();
    await myList.getByText('林夕 贸易往来 灰烬教团', { exact: true }).waitFor();

    // A career record: the faction chosen in the career tree, a name and a start.
    const career = panel.locator('[aria-label="职业与身份"]');
    await career.getByText(' 还没有记录职业或身份。', { exact: false }).waitFor();
    await career.getByLabel('职业或身份条目').click();
    const tree = page.locator('.ant-select-dropdown:visible');
    await tree.locator('.ant-select-tree-treenode', { hasText: '未归类' }).locator('.ant-select-tree-switcher').click();
    await tree.locator('.ant-select-tree-title', { hasText: '潮汐议会' }).click();
    await career.getByText('潮汐议会 · 海上势力', { exact: true }).waitFor();
    await career.getByLabel('身份名称').fill('副团长');
    await career.getByLabel('开始时间').fill('十年前');
    await career.getByRole('button', { name: '新增身份' }).click();
    const careerList = career.locator('[aria-label="职业与身份记录"]');
    await careerList.getByText('副团长', { exact: true }).waitFor();
    await careerList.getByText('关联对象：潮汐议会 · 海上势力', { exact: true }).waitFor();
    await careerList.getByText('现任 · 十年前 ~ 至今', { exact: true }).waitFor();
    // A career record is listed only in its own section.
    expect(await rowTexts(myList)).toEqual(['林夕 隶属于 潮汐议会', '林夕 贸易往来 灰烬教团']);

    // The relation drafts are autosaved with the editor draft and come back with it.
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await page.reload();
    await page.getByText('已恢复草稿').waitFor();
    await myList.getByText('林夕 贸易往来 灰烬教团', { exact: true }).waitFor();
    expect(await rowTexts(myList)).toEqual(['林夕 隶属于 潮汐议会', '林夕 贸易往来 灰烬教团']);
    await careerList.getByText('现任 · 十年前 ~ 至今', { exact: true }).waitFor();
    expect(await rpc<Relation[]>('relationRepository.listByWorld', { worldId })).toEqual([]);

    await saveButton(page).click();
    await page.getByText('条目已创建并进入编辑状态。').waitFor();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(new RegExp(`^/world/${worldId}/entries/entry_[0-9a-f-]{36}$`));
    const entryId = new URL(page.url()).pathname.split('/')[4];

    // What is stored, read through the RPC API.
    const stored = await rpc<Entry>('entryRepository.getById', { id: entryId });
    expect(stored.title).toBe('林夕');
    expect(stored.fieldValues.faction).toBe('entry_council');
    expect(stored.fieldValues.born).toMatchObject({ type: 'world_date', year: 1203, monthOrder: 1, day: 15 });
    const saved = await rpc<Relation[]>('relationRepository.listOutgoing', { entryId });
    expect(saved.every((r) => r.fromEntryId === entryId)).toBe(true);
    expect(outline(saved)).toEqual([
      '职业/身份记录 | entry_council | faction | 副团长 | current | 十年前 | ',
      '贸易往来 | entry_ash | faction |  | unknown |  | ',
      '隶属于 | entry_council | faction |  | unknown |  | 议会的耳目',
    ]);
    // The typed type joined the world's catalogue in the category it was added under.
    const catalog = await rpc<{ name: string; category: string; enabled?: boolean }[]>('relationTypeCatalog.read', { worldId });
    expect(catalog.find((t) => t.name === '贸易往来')).toMatchObject({ category: 'faction' });

    // After a reload everything is read back from the store.
    await page.reload();
    await page.getByText('已保存', { exact: true }).waitFor();
    await faction.locator('[data-ref-id="entry_council"]').getByText('潮汐议会 · 海上势力').waitFor();
    await born.getByText('当前显示：1203年 第1月15日').waitFor();
    await myList.getByText('林夕 贸易往来 灰烬教团', { exact: true }).waitFor();
    // Stored relations come back in the store's order, not the order they were added in.
    expect((await rowTexts(myList)).sort()).toEqual(['林夕 贸易往来 灰烬教团', '林夕 隶属于 潮汐议会']);
    await myList.getByText('议会的耳目', { exact: true }).waitFor();
    await careerList.getByText('现任 · 十年前 ~ 至今', { exact: true }).waitFor();
    expect(await saveButton(page).isDisabled()).toBe(true);

    // The faction's editor reads the relation from its end through the reverse wording, and lists
    // the character's reference field.
    await page.goto(`${program.origin}/world/${worldId}/entries/entry_council`);
    await expect.poll(() => page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').inputValue()).toBe('潮汐议会');
    const incoming = panel.locator('[aria-label="反向关系"]');
    const belongs = incoming.locator('li', { hasText: '关系类型：隶属于' });
    await belongs.getByText('潮汐议会 下辖/包含 林夕', { exact: true }).waitFor();
    await belongs.getByText('原始方向：林夕 → 潮汐议会', { exact: true }).waitFor();
    // The reverse wording reads the relation, so no note sends the reader back to the stored direction.
    expect(await belongs.getByText('这是反向引用', { exact: false }).count()).toBe(0);
    await incoming.getByText('潮汐议会 任职者 林夕', { exact: true }).waitFor();
    await panel.locator('[aria-label="反向引用"]').getByText('共 2 条', { exact: true }).waitFor();
    const links = panel.locator('[aria-label="填写项引用列表"]');
    await links.getByText('林夕 的“所属势力”指向本设定', { exact: true }).waitFor();
    await panel.locator('[aria-label="填写项反向引用"]').getByText('1 条', { exact: true }).waitFor();
    // "查看全部" lists the entries whose reference field names the faction.
    await links.getByRole('button', { name: '查看全部' }).click();
    await page.locator(`[data-entry-id="${entryId}"]`).waitFor();
    const address = new URL(page.url());
    expect(address.pathname).toBe(`/world/${worldId}/entries`);
    expect(['moduleId', 'refModule', 'refField', 'refTarget'].map((k) => address.searchParams.get(k))).toEqual([PEOPLE, PEOPLE, 'faction', 'entry_council']);
    await page.goBack();
    await links.getByRole('button', { name: '打开来源' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/entries/${entryId}`);

    // Removing a relation in batch mode changes only the draft until the entry is saved.
    await myList.getByText('林夕 贸易往来 灰烬教团', { exact: true }).waitFor();
    await outgoing.locator('.lk-relation-list-head').getByRole('button', { name: '批量删除' }).click();
    await outgoing.getByText('已选 0 / 2 条', { exact: true }).waitFor();
    await myList.getByRole('checkbox', { name: '灰烬教团' }).check();
    await outgoing.getByText('已选 1 / 2 条', { exact: true }).waitFor();
    await outgoing.getByRole('button', { name: '确认删除' }).click();
    await page.getByText('已批量移除关系').waitFor();
    expect(dialogs.at(-1)).toBe('确定删除选中的 1 条关系吗？\n\n删除后需要点击顶部“保存”才会正式生效。');
    await expect.poll(() => rowTexts(myList)).toEqual(['林夕 隶属于 潮汐议会']);
    expect(await rpc<Relation[]>('relationRepository.listOutgoing', { entryId })).toHaveLength(3);
    await expect.poll(() => saveButton(page).isEnabled()).toBe(true);
    await saveButton(page).click();
    await page.getByText('条目已保存。').waitFor();
    const after = await rpc<Relation[]>('relationRepository.listOutgoing', { entryId });
    expect(outline(after)).toEqual([
      '职业/身份记录 | entry_council | faction | 副团长 | current | 十年前 | ',
      '隶属于 | entry_council | faction |  | unknown |  | 议会的耳目',
    ]);
    await page.reload();
    await page.getByText('已保存', { exact: true }).waitFor();
    await careerList.getByText('副团长', { exact: true }).waitFor();
    await expect.poll(() => rowTexts(myList)).toEqual(['林夕 隶属于 潮汐议会']);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('reads the panel in English with no Chinese interface text beside the world’s own records', async () => {
    const isles = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: 'Isles' } })).id;
    await rpc('moduleRepository.create', { module: module('module_en_factions', isles, 'Factions', 'faction', 9000, []) });
    await rpc('moduleRepository.create', {
      module: module('module_en_people', isles, 'People', 'character', 9100, [
        { id: 'field_en_faction', key: 'faction', label: 'Faction', type: 'entryRef', required: false, order: 1, allowedModuleIds: ['module_en_factions'], referenceMode: 'single' },
      ]),
    });
    await rpc('entryRepository.create', { entry: entry('entry_en_council', isles, 'module_en_factions', 'Council', 1) });
    await rpc('entryRepository.create', {
      entry: { ...entry('entry_en_mira', isles, 'module_en_people', 'Mira', 2), fieldValues: { faction: 'entry_en_council' } },
    });
    const relation = (id: string, type: string, category: string, extra: object = {}) => ({
      id, worldId: isles, fromEntryId: 'entry_en_mira', toEntryId: 'entry_en_council', relationType: type, relationTypeCategory: category,
      termStatus: 'unknown', createdAt: STAMP, ...extra,
    });
    await rpc('relationRepository.create', { relation: relation('rel_en_belongs', '隶属于', 'faction') });
    await rpc('relationRepository.create', { relation: relation('rel_en_guards', 'guards', 'custom', { termStatus: 'former', termStartText: 'spring' }) });
    await rpc('relationRepository.create', {
      relation: relation('rel_en_career', '职业/身份记录', 'faction', { roleName: 'Captain', termStatus: 'current' }),
    });

    const english = await signedInContext(browser, program);
    await english.addInitScript(() => localStorage.setItem('lorekeep-language', 'en-US'));
    const page = await english.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('dialog', (d) => void d.dismiss());
    const panel = page.locator('#entry-relations');
    // Every visible text and translated attribute of the panel that still holds Chinese.
    const chinese = () =>
      panel.evaluate((root) => {
        const han = /[\u3400-\u9fff]/;
        const out: string[] = [];
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
        for (let n = walker.nextNode(); n; n = walker.nextNode()) {
          const t = (n.textContent ?? '').trim();
          if (t && han.test(t) && n.parentElement?.getClientRects().length) out.push(t);
        }
        for (const el of root.querySelectorAll('[placeholder],[aria-label],[title]')) {
          for (const a of ['placeholder', 'aria-label', 'title']) {
            const v = el.getAttribute(a);
            if (v && han.test(v)) out.push(v);
          }
        }
        return out;
      });

    for (const [id, wanted] of [
      ['entry_en_mira', ['Mira Belongs to Council', 'Mira guards Council']],
      ['entry_en_council', ['Council Oversees / includes Mira', 'Mira guards Council', 'Council Holder Mira']],
    ] as const) {
      await page.goto(`${program.origin}/world/${isles}/entries/${id}`);
      await panel.getByText(wanted[0], { exact: true }).waitFor();
      for (const sentence of wanted) await panel.getByText(sentence, { exact: true }).waitFor();
      await expect.poll(chinese).toEqual([]);
    }
    await panel.getByText('“Faction” of Mira points to this entry', { exact: true }).waitFor();
    await page.goto(`${program.origin}/world/${isles}/entries/entry_en_mira`);
    await panel.getByText('Linked to: Council · Factions', { exact: true }).waitFor();
    await panel.getByText('Current · Unknown ~ Present', { exact: true }).waitFor();
    await panel.getByText('Status: Former; Term: spring ~ Unknown', { exact: true }).waitFor();
    await expect.poll(chinese).toEqual([]);
    expect(errors).toEqual([]);
    await english.close();
  });

  it('takes types out of the choices without touching relations, and deletes incoming relations at once', async () => {
    await rpc('entryRepository.create', { entry: entry('entry_raven', worldId, PEOPLE, '白鸦', 10) });
    await rpc('entryRepository.create', { entry: entry('entry_elder', worldId, PEOPLE, '老林', 11) });
    const relation = (id: string, from: string, type: string) => ({
      id, worldId, fromEntryId: from, toEntryId: 'entry_raven', relationType: type, relationTypeCategory: 'character', termStatus: 'unknown', createdAt: STAMP,
    });
    await rpc('relationRepository.create', { relation: relation('rel_parent', 'entry_elder', '父母') });
    await rpc('relationRepository.create', { relation: relation('rel_ally', 'entry_council', '盟友') });
    const page = await context.newPage();
    const errors: string[] = [];
    const dialogs: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('dialog', (d) => {
      dialogs.push(d.message());
      void d.accept();
    });
    await page.goto(`${program.origin}/world/${worldId}/entries/entry_raven`);
    const panel = page.locator('#entry-relations');
    const incoming = panel.locator('[aria-label="反向关系"]');
    await incoming.getByText('白鸦 子女 老林', { exact: true }).waitFor();
    await incoming.getByText('这是反向引用，语义仍按“潮汐议会 盟友 白鸦”读取。', { exact: true }).waitFor();

    // Two character types leave the choices; the question counts the one an incoming relation uses.
    const types = panel.locator('.lk-relation-types');
    await chooseOption(page, types.getByLabel('关系分类'), '人物关系');
    const quick = types.locator('[aria-label="常用关系"]');
    await quick.getByRole('button', { name: '父母', exact: true }).waitFor();
    await types.getByRole('button', { name: '批量删除' }).click();
    const pruning = types.locator('[aria-label="批量删除可选关系"]');
    await pruning.getByRole('button', { name: '确认删除' }).click();
    await page.getByText('还没有选择关系类型').waitFor();
    await pruning.getByRole('checkbox', { name: '父母' }).check();
    await pruning.getByRole('checkbox', { name: '朋友' }).check();
    await pruning.getByText('已选 2 / 10 个', { exact: true }).waitFor();
    await pruning.getByRole('button', { name: '确认删除' }).click();
    await page.getByText('已批量删除可选关系').waitFor();
    expect(dialogs.at(-1)).toBe(
      '确定从可选关系里删除 2 个 关系类型吗？\n“父母”、“朋友”\n\n其中 1 个关系类型已有关系记录。这只会从“可选关系”里移除，不会删除已经创建的关系记录。' +
        '\n\n如果删错，可以通过“+ 新建关系类型”重新添加同名关系。',
    );
    await expect.poll(() => quick.getByRole('button', { name: '父母', exact: true }).count()).toBe(0);
    const catalog = await rpc<{ name: string; enabled?: boolean }[]>('relationTypeCatalog.read', { worldId });
    expect(catalog.filter((t) => t.enabled === false).map((t) => t.name).sort()).toEqual(['朋友', '父母']);
    expect(await rpc<Relation[]>('relationRepository.listIncoming', { entryId: 'entry_raven' })).toHaveLength(2);

    // Incoming relations are deleted at once, without a save.
    const block = panel.locator('[aria-label="反向引用"]');
    await block.getByRole('button', { name: '批量删除' }).click();
    await block.getByRole('button', { name: '确认删除' }).click();
    await page.getByText('还没有选择反向关系').waitFor();
    await block.getByRole('button', { name: '全选' }).click();
    await block.getByText('已选 2 / 2 条', { exact: true }).waitFor();
    await block.getByRole('button', { name: '确认删除' }).click();
    await page.getByText('已删除 2 条反向关系。').waitFor();
    expect(dialogs.at(-1)).toBe('确定删除选中的 2 条反向关系吗？\n\n这些关系来自其他条目，删除后会立即生效。');
    expect(await rpc<Relation[]>('relationRepository.listIncoming', { entryId: 'entry_raven' })).toEqual([]);
    await panel.getByText('暂时没有其他设定通过关系或引用填写项指向当前设定。').waitFor();
    expect(await saveButton(page).isDisabled()).toBe(true);

    // A relation stored elsewhere meanwhile shows up from its change event, without a reload.
    await rpc('relationRepository.create', { relation: relation('rel_enemy', 'entry_ash', '仇敌') });
    await incoming.getByText('灰烬教团 仇敌 白鸦', { exact: true }).waitFor();
    expect(await panel.getByText('暂时没有其他设定通过关系或引用填写项指向当前设定。').count()).toBe(0);
    // So does an entry created elsewhere, among the targets and in the career tree.
    await rpc('entryRepository.create', { entry: entry('entry_guild', worldId, FACTIONS, '雾港商会', 12) });
    await panel.locator('[aria-label="可关联条目"]').getByRole('option', { name: '雾港商会' }).waitFor();
    await panel.getByLabel('职业或身份条目').click();
    const tree = page.locator('.ant-select-dropdown:visible');
    await tree.locator('.ant-select-tree-treenode', { hasText: '未归类' }).locator('.ant-select-tree-switcher').click();
    await tree.locator('.ant-select-tree-title', { hasText: '雾港商会' }).waitFor();
    expect(errors).toEqual([]);
    await page.close();
  });
});
