// The module schema end to end: create a module with a select field and a field shown only for one
// of its options, write two entries through the RPC client, remove that option (the editor asks,
// then adjusts the rule), save, and find the stored entries pruned with every other value intact;
// the draft survives a reload; the list shows the module in its views and keeps the chosen view; a
// module deleted from its editor leaves no draft behind.
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Entry {
  id: string;
  fieldValues: Record<string, unknown>;
}

describe('module schema', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;

  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);

  /** Chooses an option of the widget pack's select inside the scope. */
  async function pick(page: Page, select: Locator, option: string): Promise<void> {
    await select.click();
    await page.locator(`.ant-select-dropdown:visible .ant-select-item-option[title="${option}"]`).click();
  }

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '群岛' } })).id;
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('creates a module, prunes stored values when an option goes and keeps the rest', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const questions: string[] = [];
    page.on('dialog', (d) => {
      questions.push(d.message());
      void d.accept();
    });
    await page.goto(`${program.origin}/world/${worldId}/modules/new/schema`);
    const basic = page.locator('#module-basic');
    await basic.getByPlaceholder('例如：种族、宗门、星舰').fill('航船');
    expect(await page.getByRole('button', { name: '保存', exact: true }).isEnabled()).toBe(true);

    // A select field whose key is generated from its label.
    const form = page.locator('#module-new-field');
    await form.getByPlaceholder('例如：身份、所属势力').fill('Hull Class');
    await pick(page, form.locator('.ant-select').first(), '单选');
    for (const option of ['轻型', '重型', '飞艇']) {
      await form.getByPlaceholder('输入选项后回车').fill(option);
      await form.getByPlaceholder('输入选项后回车').press('Enter');
      await form.locator('.ant-tag', { hasText: option }).waitFor();
    }
    await form.getByRole('button', { name: '添加填写项' }).click();
    const fields = page.locator('#module-fields');
    await fields.locator('[data-field-key="hull_class"]').waitFor();

    // A second field shown only for heavy hulls.
    await form.getByPlaceholder('例如：身份、所属势力').fill('装甲等级');
    await form.getByRole('button', { name: '添加填写项' }).click();
    const armour = fields.locator('[data-field-key="field_2"]');
    await armour.waitFor();
    await armour.locator('.lk-field-title').click();
    await armour.getByText('根据其他填写内容显示').click();
    await pick(page, armour.locator('.lk-condition-source'), 'Hull Class');
    await pick(page, armour.locator('.lk-condition-values'), '重型');
    await armour.locator('.lk-condition-values .ant-select-selection-item', { hasText: '重型' }).waitFor();
    await page.getByRole('button', { name: '保存', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(new RegExp(`^/world/${worldId}/modules/module_[0-9a-f-]{36}/schema$`));
    const moduleId = new URL(page.url()).pathname.split('/')[4];
    await page.getByText('已保存', { exact: true }).waitFor();

    // Two entries written elsewhere, one of them with a key named __proto__ beside the field's.
    const entry = (id: string, hull: string, extra: Record<string, unknown>) => ({
      id, worldId, moduleId, title: id, summary: '', notes: '', tags: [],
      fieldValues: { hull_class: hull, ...extra },
      createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
    });
    const protoValues = JSON.parse('{"__proto__": "重型", "field_2": "三级"}') as Record<string, unknown>;
    await rpc('entryRepository.create', { entry: entry('entry_heavy', '重型', protoValues) });
    await rpc('entryRepository.create', { entry: entry('entry_light', '轻型', { field_2: '一级' }) });

    await page.reload();
    await page.getByText('已有 2 条设定使用这个分类').waitFor();
    const hull = fields.locator('[data-field-key="hull_class"]');
    await hull.locator('.lk-field-title').click();
    await hull.getByLabel('删除选项 重型').click();
    await hull.locator('.ant-tag', { hasText: '重型' }).waitFor({ state: 'detached' });
    expect(questions).toEqual([
      '要删除的选项 “重型” 正被 “装甲等级” 的显示规则使用。\n\n继续后，系统会同时从这些显示规则中移除对应选项；如果某条规则没有剩余选项，该填写项会恢复为始终显示。\n\n确认继续吗？',
    ]);
    await page.getByText('已同步调整显示规则').first().waitFor();
    // The key of a field of a used module is locked.
    expect(await hull.locator('input[value="hull_class"]').isDisabled()).toBe(true);
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await page.getByRole('button', { name: '保存', exact: true }).click();
    await page.getByText('模块结构已保存。').waitFor();

    const heavy = await rpc<Entry>('entryRepository.getById', { id: 'entry_heavy' });
    const light = await rpc<Entry>('entryRepository.getById', { id: 'entry_light' });
    expect(Object.prototype.hasOwnProperty.call(heavy.fieldValues, 'hull_class')).toBe(false);
    expect(Object.getOwnPropertyDescriptor(heavy.fieldValues, '__proto__')?.value).toBe('重型');
    expect(heavy.fieldValues.field_2).toBe('三级');
    expect(light.fieldValues).toEqual({ hull_class: '轻型', field_2: '一级' });
    const saved = await rpc<{ fields: { key: string; options?: string[]; visibilityCondition?: unknown }[] }>(
      'moduleRepository.getById',
      { id: moduleId },
    );
    expect(saved.fields.map((f) => f.key)).toEqual(['hull_class', 'field_2']);
    expect(saved.fields[0].options).toEqual(['轻型', '飞艇']);
    expect(saved.fields[1].visibilityCondition).toBeUndefined();
    expect(errors).toEqual([]);
    await page.close();
  });

  it('restores an unsaved draft after a reload and lists the module in the chosen view', async () => {
    // A try that failed after its save leaves its module behind; a second try starts without it.
    for (const m of await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId })) {
      if (m.name === '星港') await rpc('moduleRepository.delete', { id: m.id });
    }
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/modules/new/schema`);
    await page.locator('#module-basic').getByPlaceholder('例如：种族、宗门、星舰').fill('星港');
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await page.reload();
    await page.getByText('已恢复草稿').waitFor();
    expect(await page.locator('#module-basic').getByPlaceholder('例如：种族、宗门、星舰').inputValue()).toBe('星港');
    await page.getByRole('button', { name: '保存并返回' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/modules`);

    await page.locator('.lk-module-card', { hasText: '星港' }).waitFor();

    // Drag the new module to the top, then move it one place down.
    await page.getByRole('button', { name: '调整顺序' }).click();
    const rows = page.locator('.ant-modal .lk-sortable-row');
    await rows.first().waitFor();
    // The dialog zooms in; rows measured mid-animation would be dragged from where they no longer are.
    await page.locator('.ant-modal').evaluate((el) => Promise.all(el.getAnimations({ subtree: true }).map((a) => a.finished)));
    const from = await rows.filter({ hasText: '星港' }).boundingBox();
    const to = await rows.first().boundingBox();
    if (!from || !to) throw new Error('rows not laid out');
    await page.mouse.move(from.x + 40, from.y + from.height / 2);
    await page.mouse.down();
    for (let i = 1; i <= 12; i++) {
      await page.mouse.move(from.x + 40, from.y + from.height / 2 + ((to.y - from.y - 4) * i) / 12);
    }
    await page.mouse.up();
    await expect.poll(() => rows.first().textContent()).toContain('星港');
    // The drag library swallows every click for 50 ms after a drop (so the drop itself clicks nothing);
    // a person cannot click that fast, the driver can.
    await page.waitForTimeout(150);
    await page.getByRole('button', { name: '完成排序' }).click();
    // The dialog closes once the order is stored (or its saving failed).
    await rows.first().waitFor({ state: 'detached' });
    const names = async () => (await rpc<{ name: string }[]>('moduleRepository.listByWorld', { worldId })).map((m) => m.name);
    await expect.poll(async () => (await names()).slice(0, 2)).toEqual(['星港', '人物']);
    await page.locator('.lk-module-card').first().filter({ hasText: '星港' }).waitFor();
    await page.locator('.lk-module-card', { hasText: '星港' }).getByRole('button', { name: '下移' }).click();
    await expect.poll(async () => (await names()).slice(0, 2)).toEqual(['人物', '星港']);

    await page.getByText('分组树').click();
    const groups = page.locator('.lk-module-tree-head strong');
    await expect.poll(() => groups.allTextContents()).toEqual(['人物与势力', '世界结构', '剧情资料', '未分组分类']);
    await page.reload();
    await page.locator('.lk-module-tree-head', { hasText: '未分组分类' }).waitFor();
    const ungrouped = page.locator('.lk-module-tree-group', { hasText: '未分组分类' });
    // 星港 was moved to the second place of all modules, ahead of 航船.
    expect(await ungrouped.locator('.lk-module-row-name').allTextContents()).toEqual(['星港', '航船']);

    // What was saved is not offered again as the next new module's draft.
    await page.goto(`${program.origin}/world/${worldId}/modules/new/schema`);
    await page.getByText('已保存', { exact: true }).waitFor();
    expect(await page.locator('#module-basic').getByPlaceholder('例如：种族、宗门、星舰').inputValue()).toBe('');
    expect(await page.getByText('已恢复草稿').count()).toBe(0);
    await page.close();
  });

  it('deleting a module from its editor leaves no draft in either copy', async () => {
    const page = await (await signedInContext(browser, program)).newPage();
    page.on('dialog', (d) => void d.accept());
    const writes: string[] = [];
    page.on('request', (r) => {
      if (r.url().endsWith('/rpc/editorDraftRepository.upsert')) writes.push(r.postData() ?? '');
    });
    const name = page.locator('#module-basic').getByPlaceholder('例如：种族、宗门、星舰');
    await page.goto(`${program.origin}/world/${worldId}/modules/new/schema`);
    await name.fill('临时舱');
    await page.getByRole('button', { name: '保存', exact: true }).click();
    await expect.poll(() => new URL(page.url()).pathname).toMatch(/\/modules\/module_[0-9a-f-]{36}\/schema$/);
    const moduleId = new URL(page.url()).pathname.split('/')[4];
    const draftId = `module-schema-editor:${moduleId}`;
    const localCopy = () => page.evaluate((key) => localStorage.getItem(key), `lorekeep:editor-draft:${draftId}`);

    // An unsaved change is autosaved to both copies. The editor opens the saved module afresh at its
    // new address, and a change typed before that has loaded would be replaced by the loaded copy. The
    // status "已保存" already shows on the new-module form just after the save, so it cannot tell the
    // two apart; the entry count is shown only for a stored module.
    await page.getByText('已有 0 条设定使用这个分类').waitFor();
    await expect.poll(() => name.inputValue()).toBe('临时舱');
    await name.fill('临时舱（未保存）');
    await page.getByText('草稿已保存在本机，尚未正式保存').waitFor();
    await expect.poll(() => rpc('editorDraftRepository.getById', { id: draftId })).not.toBeNull();
    expect(await localCopy()).not.toBeNull();

    writes.length = 0;
    await page.getByRole('button', { name: '删除分类' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/modules`);
    // The list in whichever view the earlier journey left it.
    const listed = page.locator('.lk-module-list').getByText('人物', { exact: true }).first();
    await listed.waitFor();
    // Leaving the editor after the delete wrote nothing back.
    expect(writes).toEqual([]);
    expect(await localCopy()).toBeNull();
    expect(await rpc('editorDraftRepository.getById', { id: draftId })).toBeNull();
    expect(await rpc('moduleRepository.getById', { id: moduleId })).toBeNull();
    await page.reload();
    await listed.waitFor();
    expect(await page.locator('.lk-module-list').getByText('临时舱').count()).toBe(0);
    await page.close();
  });
});
