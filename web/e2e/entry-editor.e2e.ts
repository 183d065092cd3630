// The entry editor end to end: a new entry of a module made through the RPC client gets a title,
// tags and field values (a field shown only for one option of a select appears when it is chosen),
// is saved once under its own address, reads back the same after a reload, and a deletion from the
// "更多" menu is undone from its notice; addresses that name nothing editable say so.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Entry {
  id: string;
  title: string;
  summary: string;
  notes: string;
  tags: string[];
  fieldValues: Record<string, unknown>;
}

const STAMP = '2026-01-01T00:00:00.000Z';

const field = (key: string, label: string, type: string, order: number, extra: object = {}) => ({
  id: `field_${key}`, key, label, type, required: false, order, ...extra,
});

describe('entry editor', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let otherModuleId: string;
  const moduleId = 'module_ships';

  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const saveButton = (page: Page) => page.getByRole('button', { name: '保存', exact: true });

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '群岛' } })).id;
    await rpc('moduleRepository.create', {
      module: {
        id: moduleId, worldId, name: '航船', description: '', colorTone: 'rule', isSystem: false, sortOrder: 9000,
        fields: [
          field('home_port', '母港', 'text', 0, { required: true }),
          field('rank', '船级', 'singleSelect', 1, { options: ['商船', '旗舰'] }),
          field('crest', '旗纹', 'text', 2, {
            visibilityCondition: { enabled: true, mode: 'byFieldValue', sourceFieldKey: 'rank', values: ['旗舰'] },
          }),
          field('aliases', '别名', 'tags', 3),
          field('launched', '下水日期', 'worldDate', 4),
        ],
        createdAt: STAMP, updatedAt: STAMP,
      },
    });
    const other = await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '荒原' } });
    otherModuleId = (await rpc<{ id: string }[]>('moduleRepository.listByWorld', { worldId: other.id }))[0].id;
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('creates an entry with tags and field values, reads it back after a reload, and undoes its deletion', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/entries/new?moduleId=${moduleId}`);
    const bar = page.getByRole('toolbar', { name: '设定操作' });
    await bar.getByText('新建设定', { exact: true }).waitFor();
    await page.getByText('当前有 1 个填写项因显示条件未满足而暂时隐藏，已有数据不会被删除。').waitFor();
    expect(await saveButton(page).isDisabled()).toBe(true);
    expect(await page.locator('[data-field-key="home_port"] .lk-required').count()).toBe(1);

    await page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').fill(' 潮汐号 ');
    await page.getByPlaceholder('一两句话说明这条设定是什么').fill('往返群岛的快船');
    const tagBox = page.getByPlaceholder('输入标签后回车');
    for (const tag of ['Hero', 'hero', '   ', '远航']) {
      await tagBox.fill(tag);
      await tagBox.press('Enter');
      await expect.poll(() => tagBox.inputValue()).toBe('');
    }
    const basicTags = page.locator('#entry-basic .ant-tag');
    await expect.poll(() => basicTags.allTextContents()).toEqual(['Hero', '远航']);
    await basicTags.filter({ hasText: '远航' }).locator('.ant-tag-close-icon').click();
    await expect.poll(() => basicTags.allTextContents()).toEqual(['Hero']);

    await page.locator('[data-field-key="home_port"]').getByLabel('母港').fill('  风暴港 ');
    await page.locator('[data-field-key="rank"]').getByRole('button', { name: '旗舰' }).click();
    const crest = page.locator('[data-field-key="crest"]');
    await crest.getByText('仅当“船级”选中以下任意一项时显示：旗舰').waitFor();
    await crest.getByLabel('旗纹').fill('银锚');
    const aliases = page.locator('[data-field-key="aliases"]');
    for (const alias of ['海鸥', ' 海鸥 ', '灰翼']) {
      await aliases.getByLabel('别名').fill(alias);
      await aliases.getByLabel('别名').press('Enter');
      await expect.poll(() => aliases.getByLabel('别名').inputValue()).toBe('');
    }
    await expect.poll(() => aliases.locator('.ant-tag').allTextContents()).toEqual(['海鸥', '灰翼']);
    // Not a character module: the timeline importance and its highlight.
    await page.locator('#entry-basic').getByText('一级事件', { exact: true }).click();
    await page.locator('#entry-basic').getByText('世界级大事 / 主线关键节点').waitFor();
    await page.locator('#entry-basic').getByRole('switch').click();
    expect(await page.locator('#entry-basic').getByText('人物定位').count()).toBe(0);

    // A world date: the year goes through the calendar; a day past the month's end is explained and not taken.
    const launched = page.locator('[data-field-key="launched"]');
    await launched.getByLabel('下水日期：年份').fill('1203');
    await launched.getByText(/^当前显示：.*1203/).waitFor();
    await launched.getByLabel('下水日期：日期').fill('99');
    await launched.locator('.lk-date-error').waitFor();
    expect(await launched.locator('.lk-date-error').textContent()).toMatch(/不能填写这个日期|超过了当前月份的天数/);
    await page.getByLabel('备注', { exact: true }).fill('船底有旧伤');
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await saveButton(page).click();

    await page.getByText('条目已创建并进入编辑状态。').waitFor();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(new RegExp(`^/world/${worldId}/entries/entry_[0-9a-f-]{36}$`));
    const entryId = new URL(page.url()).pathname.split('/')[4];
    const stored = await rpc<Entry>('entryRepository.getById', { id: entryId });
    expect(stored.fieldValues.launched).toMatchObject({
      type: 'world_date', year: 1203, day: 1, precision: 'exact_day', confidence: 'confirmed',
    });
    delete stored.fieldValues.launched;
    expect(stored).toMatchObject({
      title: '潮汐号', summary: '往返群岛的快船', notes: '船底有旧伤', tags: ['Hero'],
      timelineImportance: 'primary', timelineHighlighted: true,
      fieldValues: { home_port: '  风暴港 ', rank: '旗舰', crest: '银锚', aliases: ['海鸥', '灰翼'] },
    });
    const all = await rpc<Entry[]>('entryRepository.listByWorld', { worldId });
    expect(all.filter((e) => e.title === '潮汐号').map((e) => e.id)).toEqual([entryId]);

    await page.reload();
    await page.getByText('已保存', { exact: true }).waitFor();
    expect(await bar.getByText('新建设定', { exact: true }).count()).toBe(0);
    expect(await page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').inputValue()).toBe('潮汐号');
    expect(await page.locator('[data-field-key="home_port"]').getByLabel('母港').inputValue()).toBe('  风暴港 ');
    expect(await page.locator('[data-field-key="rank"]').getByRole('button', { name: '旗舰' }).getAttribute('aria-pressed')).toBe('true');
    expect(await crest.getByLabel('旗纹').inputValue()).toBe('银锚');
    expect(await aliases.locator('.ant-tag').allTextContents()).toEqual(['海鸥', '灰翼']);
    expect(await launched.getByLabel('下水日期：年份').inputValue()).toBe('1203');
    expect(await basicTags.allTextContents()).toEqual(['Hero']);
    expect(await page.getByLabel('备注', { exact: true }).inputValue()).toBe('船底有旧伤');
    expect(await page.locator('#entry-basic').getByRole('radio', { name: '一级事件' }).isChecked()).toBe(true);
    expect(await page.locator('#entry-basic').getByRole('switch').getAttribute('aria-checked')).toBe('true');
    expect(await saveButton(page).isDisabled()).toBe(true);

    // Clearing a text field to spaces removes its key when saved.
    await page.locator('[data-field-key="home_port"]').getByLabel('母港').fill('   ');
    await expect.poll(() => saveButton(page).isEnabled()).toBe(true);
    await saveButton(page).click();
    await page.getByText('条目已保存。').waitFor();
    const cleared = await rpc<Entry>('entryRepository.getById', { id: entryId });
    expect(Object.keys(cleared.fieldValues).sort()).toEqual(['aliases', 'crest', 'launched', 'rank']);

    await bar.getByRole('button', { name: '更多' }).click();
    await page.getByRole('menuitem', { name: '删除设定' }).click();
    await expect.poll(() => new URL(page.url()).pathname + new URL(page.url()).search).toBe(
      `/world/${worldId}/entries?moduleId=${moduleId}`,
    );
    expect(await rpc<Entry | null>('entryRepository.getById', { id: entryId })).toBeNull();
    await page.getByRole('button', { name: '撤销' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/entries/${entryId}`);
    expect(await rpc<Entry | null>('entryRepository.getById', { id: entryId })).toMatchObject({ title: '潮汐号', tags: ['Hero'] });
    await expect.poll(() => page.getByPlaceholder('例如：风暴港、林夕、潮汐议会').inputValue()).toBe('潮汐号');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('restores the unsaved draft of a new entry after a reload and saves it once', async () => {
    const page = await context.newPage();
    const address = `${program.origin}/world/${worldId}/entries/new?moduleId=${moduleId}`;
    await page.goto(address);
    const title = page.getByPlaceholder('例如：风暴港、林夕、潮汐议会');
    await title.fill('晨星号');
    await page.locator('[data-field-key="home_port"]').getByLabel('母港').fill('北湾');
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await page.reload();
    await page.getByText('已恢复草稿').waitFor();
    expect(await title.inputValue()).toBe('晨星号');
    expect(await page.locator('[data-field-key="home_port"]').getByLabel('母港').inputValue()).toBe('北湾');
    await expect.poll(() => saveButton(page).isEnabled()).toBe(true);
    await page.getByRole('button', { name: '保存并返回' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/entries`);
    const all = await rpc<Entry[]>('entryRepository.listByWorld', { worldId });
    expect(all.filter((e) => e.title === '晨星号').map((e) => e.fieldValues)).toEqual([{ home_port: '北湾' }]);

    // What was saved is not offered again as the next new entry's draft.
    await page.goto(address);
    await page.getByText('已保存', { exact: true }).waitFor();
    expect(await title.inputValue()).toBe('');
    expect(await page.getByText('已恢复草稿').count()).toBe(0);
    await page.close();
  });

  it('says what it cannot edit', async () => {
    const cases = [
      { name: 'new without a module', path: () => `/world/${worldId}/entries/new` },
      { name: 'an entry that does not exist', path: () => `/world/${worldId}/entries/entry_missing` },
      { name: 'a module of another world', path: () => `/world/${worldId}/entries/new?moduleId=${otherModuleId}` },
    ];
    const page = await context.newPage();
    for (const c of cases) {
      await page.goto(`${program.origin}${c.path()}`);
      await page.getByText('无法编辑当前设定').waitFor();
      expect(await page.getByText('可能是设定不存在，或者新建设定时缺少 moduleId。').count(), c.name).toBe(1);
      expect(await page.getByRole('toolbar', { name: '设定操作' }).count(), c.name).toBe(0);
    }
    await page.close();
  });
});
