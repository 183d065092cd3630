// The consistency check in the browser: an entry's reference is broken by deleting the entry it named,
// the check with the field scope switched on reports it, confirming it moves it under 已忽略 in the
// next run (the stored counts follow), restoring brings it back, and the page reads in English.
// Screenshots go to $LOREKEEP_SHOTS when it is set.
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Field {
  key: string;
  type: string;
}

describe('consistency check page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };
  const counter = (page: Page, key: string) => page.locator(`.lk-stat-card[data-counter="${key}"] .lk-stat-value`).innerText();
  const brokenIssue = (page: Page) => page.locator('.lk-consistency-issue[data-rule="FIELD_ENTRY_REF_MISSING"]');
  const runAndWait = async (page: Page, label: string) => {
    const answered = page.waitForResponse((r) => r.url().includes('/rpc/consistency.run'));
    await page.getByRole('button', { name: label }).click();
    expect((await answered).ok()).toBe(true);
    await page.waitForFunction(() => !document.querySelector('.lk-consistency .ant-btn-loading'));
    await page.locator('.lk-consistency-last').waitFor();
  };

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '检查群岛' } })).id;
    const modules = await rpc<{ id: string; name: string; fields: Field[] }[]>('moduleRepository.listByWorld', { worldId });
    // A module with an entry reference field: the reference that will break.
    const holder = modules.find((m) => m.fields.some((f) => f.type === 'entryRef'));
    if (!holder) throw new Error('the new world has no module with an entry reference field');
    const refKey = holder.fields.find((f) => f.type === 'entryRef')!.key;
    const entry = (id: string, title: string, fieldValues: object) =>
      rpc('entryRepository.create', {
        entry: {
          id, worldId, moduleId: holder.id, title, summary: '有简介', notes: '', tags: [], fieldValues,
          createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z',
        },
      });
    await entry('e_target', '旧灯塔', {});
    await entry('e_holder', '守塔人', { [refKey]: 'e_target' });
    await rpc('entryRepository.delete', { id: 'e_target' });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('finds the broken reference, ignores it on the next run and restores it', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/consistency`);
    await page.getByText('尚未生成检查报告').waitFor();
    await shot(page, 'consistency-empty-zh.png');

    // The field scope is advanced: open the group and switch it on.
    await page.getByRole('button', { name: '自定义高级检查范围' }).click();
    await page.getByRole('switch', { name: '填写项完整性' }).click();
    await runAndWait(page, '开始基础检查');
    await brokenIssue(page).waitFor();
    const issue = brokenIssue(page);
    await issue.getByText('字段「').first().waitFor();
    expect(await issue.locator('.lk-consistency-issue-title').innerText()).toMatch(/^字段「.+」引用了不存在的条目$/);
    expect(await issue.innerText()).toContain('条目「守塔人」中有 1 个引用目标已经不存在。');
    const errorsBefore = Number(await counter(page, 'error'));
    expect(errorsBefore).toBeGreaterThanOrEqual(1);
    expect(await counter(page, 'ignored')).toBe('0');
    await shot(page, 'consistency-found-zh.png');

    // Confirm it: the check runs again and the issue sits under 已忽略.
    await issue.getByRole('button', { name: '标记已确认' }).click();
    await page.waitForFunction(() => !document.querySelector('.lk-consistency-issue[data-rule="FIELD_ENTRY_REF_MISSING"]'));
    expect(await counter(page, 'ignored')).toBe('1');
    expect(Number(await counter(page, 'error'))).toBe(errorsBefore - 1);

    // Run again by hand: still ignored, the stored report agrees.
    await runAndWait(page, '开始基础检查');
    expect(await counter(page, 'ignored')).toBe('1');
    const last = await rpc<{ ignoredCount: number; errorCount: number; checkedScopes: string[] }>('consistency.getLastReport', { worldId });
    expect(last.ignoredCount).toBe(1);
    expect(last.errorCount).toBe(errorsBefore - 1);
    expect(last.checkedScopes).toEqual(['entry', 'relation', 'timeline', 'map', 'field']);
    await page.getByText('已忽略 1').click();
    await brokenIssue(page).getByText('已确认').waitFor();
    await shot(page, 'consistency-ignored-zh.png');

    // 定位 opens the entry that holds the broken reference.
    await brokenIssue(page).getByRole('button', { name: '定位' }).click();
    await page.waitForURL(`**/world/${worldId}/entries/e_holder`);
    await page.goBack();
    await page.getByText('尚未生成检查报告').waitFor();

    // Restore it from a fresh run.
    await page.getByRole('button', { name: '自定义高级检查范围' }).click();
    await page.getByRole('switch', { name: '填写项完整性' }).click();
    await runAndWait(page, '开始基础检查');
    await page.getByText('已忽略 1').click();
    await brokenIssue(page).getByRole('button', { name: '取消忽略' }).click();
    await page.getByText('已忽略 0').waitFor();
    await page.getByText('全部').click();
    await brokenIssue(page).waitFor();
    expect(await counter(page, 'ignored')).toBe('0');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('keeps the last scope on and reads in English', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/consistency`);
    for (const name of ['基础资料', '关系连接', '时间顺序', '地图引用']) await page.getByRole('switch', { name }).click();
    expect(await page.getByRole('switch', { name: '地图引用' }).getAttribute('aria-checked')).toBe('true');
    expect(await page.getByRole('switch', { name: '基础资料' }).getAttribute('aria-checked')).toBe('false');

    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.reload();
    await page.getByText('No check report yet').waitFor();
    await page.getByRole('button', { name: 'Advanced Check Scope' }).click();
    await page.getByRole('switch', { name: 'Field Completeness' }).click();
    await runAndWait(page, 'Run Check');
    await page.getByText('Field “', { exact: false }).first().waitFor();
    const text = await page.locator('.lk-consistency').innerText();
    expect(text).toContain('In entry “守塔人”, 1 referenced entry no longer exists.');
    expect(text).toMatch(/Last check: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d; \d+ active issues?\./);
    await shot(page, 'consistency-en.png');
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    await page.close();
  });
});
