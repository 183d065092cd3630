// The entry editor's field editors end to end: a new character gets a faction chosen in the
// reference tree picker (and allies in a multiple-choice one), a world date with its precision, a
// date range with an impossible day explained and an open side, a tags field typed as one line, and
// a suggested tag; saved, reloaded and read back through the RPC API in the core's value shapes.
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Entry {
  id: string;
  title: string;
  tags: string[];
  fieldValues: Record<string, unknown>;
}

const STAMP = '2026-01-01T00:00:00.000Z';
const FACTIONS = 'module_factions';
const PEOPLE = 'module_people';

const field = (key: string, label: string, type: string, order: number, extra: object = {}) => ({
  id: `field_${key}`, key, label, type, required: false, order, ...extra,
});

const module = (id: string, worldId: string, name: string, colorTone: string, sortOrder: number, fields: object[]) => ({
  id, worldId, name, description: '', colorTone, isSystem: false, sortOrder, fields, createdAt: STAMP, updatedAt: STAMP,
});

const entry = (id: string, worldId: string, moduleId: string, title: string, tags: string[], sortOrder: number) => ({
  id, worldId, moduleId, title, summary: '', notes: '', tags, fieldValues: {}, sortOrder, createdAt: STAMP, updatedAt: STAMP,
});

describe('entry field editors', () => {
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

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '潮汐群岛' } })).id;
    await rpc('moduleRepository.create', { module: module(FACTIONS, worldId, '海上势力', 'faction', 9000, []) });
    await rpc('moduleRepository.create', {
      module: module(PEOPLE, worldId, '航海人物', 'character', 9100, [
        field('faction', '所属势力', 'entryRef', 1, { allowedModuleIds: [FACTIONS], referenceMode: 'single' }),
        field('allies', '盟友', 'entryRef', 2, { allowedModuleIds: [], referenceMode: 'multiple' }),
        field('born', '诞生', 'worldDate', 3, { timeline: true, calendarRole: 'birth' }),
        field('voyage', '远航期', 'worldDateRange', 4, { timeline: true, calendarRole: 'active_period' }),
        field('titles', '称号', 'tags', 5),
      ]),
    });
    await rpc('entryRepository.create', { entry: entry('entry_council', worldId, FACTIONS, '潮汐议会', ['海权'], 1) });
    await rpc('entryRepository.create', { entry: entry('entry_ash', worldId, FACTIONS, '灰烬教团', [], 2) });
    await rpc('entryRepository.create', { entry: entry('entry_elder', worldId, PEOPLE, '老舵手', ['领航', '海员'], 3) });
    const folder = await rpc<{ id: string }>('treeNodeRepository.createFolder', { worldId, moduleId: FACTIONS, title: '议会派系' });
    await rpc('treeNodeRepository.setEntryFolder', { worldId, moduleId: FACTIONS, entryId: 'entry_council', folderId: folder.id });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('creates a character with references, dates, a range, a tags field and a suggested tag, and reads them back', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/entries/new?moduleId=${PEOPLE}`);
    await page.getByRole('toolbar', { name: '设定操作' }).getByText('新建设定', { exact: true }).waitFor();
    await page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').fill('林夕');

    // A suggestion from the module's other character is added by a click and then no longer offered.
    const basic = page.locator('#entry-basic');
    const moduleGroup = basic.locator('[data-group="module"]');
    await moduleGroup.getByText('本模块常用', { exact: true }).waitFor();
    await moduleGroup.getByText('+ 领航', { exact: true }).click();
    await expect.poll(() => basic.locator('.lk-chip-input .ant-tag').allTextContents()).toEqual(['领航']);
    await expect.poll(() => moduleGroup.getByText('+ 领航', { exact: true }).count()).toBe(0);
    await moduleGroup.getByText('+ 海员', { exact: true }).waitFor();

    // Single reference: the restriction, a search that opens the folder, a click that chooses.
    const faction = page.locator('[data-field-key="faction"]');
    await faction.getByText('单选，仅显示：海上势力', { exact: true }).waitFor();
    await faction.getByText('点击设定即选择，保存后同步到关系图谱', { exact: true }).waitFor();
    expect(await faction.locator('.lk-reference-node').count()).toBe(0);
    await faction.getByLabel('所属势力：搜索').fill('海权');
    await faction.getByText('议会派系', { exact: true }).waitFor();
    await faction.locator('.lk-reference-node', { hasText: '潮汐议会' }).click();
    await faction.locator('[data-ref-id="entry_council"]').getByText('潮汐议会 · 海上势力').waitFor();
    expect(await faction.locator('.lk-reference-node', { hasText: '灰烬教团' }).count()).toBe(0);

    // Multiple reference: two chosen in the tree, one removed from the list.
    const allies = page.locator('[data-field-key="allies"]');
    await allies.getByText('可多选，可引用当前世界中的任意条目', { exact: true }).waitFor();
    await allies.getByText('海上势力', { exact: true }).click();
    await allies.getByText('未归类', { exact: true }).click();
    await allies.locator('.lk-reference-node', { hasText: '灰烬教团' }).click();
    await allies.locator('[data-ref-id="entry_ash"]').waitFor();
    await allies.getByLabel('盟友：搜索').fill('老舵');
    await allies.locator('.lk-reference-node', { hasText: '老舵手' }).click();
    await allies.locator('[data-ref-id="entry_elder"]').waitFor();
    await allies.locator('[data-ref-id="entry_ash"] .ant-tag-close-icon').click();
    await expect.poll(() => allies.locator('[data-ref-id]').count()).toBe(1);
    expect(await allies.getByRole('link', { name: '打开：老舵手' }).getAttribute('href')).toBe(`/world/${worldId}/entries/entry_elder`);

    // A world date: year, month by name and day through the calendar, then a coarser precision.
    const born = page.locator('[data-field-key="born"]');
    await born.getByText('当前显示：未设置日期').waitFor();
    await born.getByLabel('诞生：年份').fill('1203');
    await chooseOption(page, born.getByLabel('诞生：月份'), '第3月');
    await born.getByLabel('诞生：日期').fill('15');
    await born.getByText('当前显示：1203年 第3月15日').waitFor();
    await chooseOption(page, born.getByLabel('诞生：精度'), '精确到年');
    await born.getByText('当前显示：1203年', { exact: true }).waitFor();

    // A range: the start alone is open-ended, an impossible end day is explained per side and not taken.
    const voyage = page.locator('[data-field-key="voyage"]');
    await voyage.getByText('当前范围：未设置时间范围').waitFor();
    await voyage.getByLabel('远航期开始：年份').fill('1220');
    await voyage.getByText('当前范围：1220年 第1月1日 ~ 未知结束').waitFor();
    await voyage.getByLabel('远航期结束：年份').fill('1250');
    await voyage.getByText('当前范围：1220年 第1月1日 ~ 1250年 第1月1日').waitFor();
    await voyage.getByLabel('远航期结束：日期').fill('31');
    await voyage.locator('[data-side="end"] .lk-date-error').getByText('第1月只有 30 天，不能填写这个日期。').waitFor();
    expect(await voyage.locator('[data-side="start"] .lk-date-error').count()).toBe(0);
    await voyage.getByLabel('远航期结束：日期').fill('20');
    await voyage.getByText('当前范围：1220年 第1月1日 ~ 1250年 第1月20日').waitFor();
    expect(await voyage.locator('.lk-date-error').count()).toBe(0);
    await chooseOption(page, voyage.getByLabel('远航期结束：可信度'), '约');
    await voyage.getByText('当前范围：1220年 第1月1日 ~ 约 1250年 第1月20日').waitFor();

    // A tags field: one typed line split at both kinds of commas and the enumeration comma.
    const titles = page.locator('[data-field-key="titles"]');
    await titles.getByLabel('称号').fill(' 船长，领航员、船长 , 潮语者');
    await titles.getByLabel('称号').press('Enter');
    await expect.poll(() => titles.locator('.ant-tag').allTextContents()).toEqual(['船长', '领航员', '潮语者']);
    await titles.getByLabel('称号').fill('船长');
    await titles.getByLabel('称号').press('Enter');
    await titles.locator('.ant-tag', { hasText: '领航员' }).locator('.ant-tag-close-icon').click();
    await expect.poll(() => titles.locator('.ant-tag').allTextContents()).toEqual(['船长', '潮语者']);

    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await saveButton(page).click();
    await page.getByText('条目已创建并进入编辑状态。').waitFor();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(new RegExp(`^/world/${worldId}/entries/entry_[0-9a-f-]{36}$`));
    const entryId = new URL(page.url()).pathname.split('/')[4];

    const stored = await rpc<Entry>('entryRepository.getById', { id: entryId });
    expect(stored.tags).toEqual(['领航']);
    const values = stored.fieldValues;
    expect(values.faction).toBe('entry_council');
    expect(values.allies).toEqual(['entry_elder']);
    expect(values.titles).toEqual(['船长', '潮语者']);
    expect(values.born).toMatchObject({
      type: 'world_date', year: 1203, monthOrder: 3, day: 15, displaySnapshot: '1203年 第3月15日',
      precision: 'year', confidence: 'confirmed',
    });
    expect(typeof (values.born as { absoluteDay: unknown }).absoluteDay).toBe('string');
    const voyageValue = values.voyage as Record<string, Record<string, unknown> | string>;
    expect(voyageValue).toMatchObject({
      type: 'world_date_range', rangeType: 'fixed', endConfidence: 'estimated',
      start: { type: 'world_date', year: 1220, monthOrder: 1, day: 1, precision: 'exact_day', confidence: 'confirmed' },
      end: { type: 'world_date', year: 1250, monthOrder: 1, day: 20, confidence: 'estimated' },
    });
    // The absolute days follow the calendar: twenty days after the first of the month, thirty years on.
    const day = (side: 'start' | 'end') => Number((voyageValue[side] as { absoluteDay: string }).absoluteDay);
    expect(day('end') - day('start')).toBe(30 * 360 + 19);

    await page.reload();
    await page.getByText('已保存', { exact: true }).waitFor();
    await faction.locator('[data-ref-id="entry_council"]').getByText('潮汐议会 · 海上势力').waitFor();
    await allies.locator('[data-ref-id="entry_elder"]').waitFor();
    expect(await allies.locator('[data-ref-id]').count()).toBe(1);
    await born.getByText('当前显示：1203年', { exact: true }).waitFor();
    expect(await born.getByLabel('诞生：年份').inputValue()).toBe('1203');
    expect(await born.getByLabel('诞生：日期').inputValue()).toBe('15');
    await voyage.getByText('当前范围：1220年 第1月1日 ~ 约 1250年 第1月20日').waitFor();
    expect(await titles.locator('.ant-tag').allTextContents()).toEqual(['船长', '潮语者']);
    expect(await basic.locator('.lk-chip-input .ant-tag').allTextContents()).toEqual(['领航']);
    expect(await saveButton(page).isDisabled()).toBe(true);

    // Leaving the start open, and clearing the date, are stored as the core shapes them.
    await voyage.getByRole('button', { name: '清空开始时间' }).click();
    await voyage.getByText('当前范围：未知开始 ~ 约 1250年 第1月20日').waitFor();
    await expect.poll(() => voyage.getByLabel('远航期开始：年份').inputValue()).toBe('0');
    await born.getByRole('button', { name: '清除日期' }).click();
    await born.getByText('当前显示：未设置日期').waitFor();
    await expect.poll(() => born.getByLabel('诞生：年份').inputValue()).toBe('0');
    await expect.poll(() => saveButton(page).isEnabled()).toBe(true);
    await saveButton(page).click();
    await page.getByText('条目已保存。').waitFor();
    const after = (await rpc<Entry>('entryRepository.getById', { id: entryId })).fieldValues;
    expect(after.born).toBeUndefined();
    expect(after.voyage).toMatchObject({ type: 'world_date_range', rangeType: 'open_start', end: { year: 1250 } });
    expect((after.voyage as Record<string, unknown>).start).toBeUndefined();

    // The single reference opens its target's editor.
    await faction.getByRole('link', { name: '打开引用的设定' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/entries/entry_council`);
    await expect.poll(() => page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').inputValue()).toBe('潮汐议会');
    expect(errors).toEqual([]);
    await page.close();
  });
});
