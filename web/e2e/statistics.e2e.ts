// The statistics page of a small world in the browser: the cards and charts show the core's counts,
// 重新统计 picks up entries and relations added through RPC, a failed refresh keeps the last report,
// a most-connected row opens its entry, and the page reads in English. Screenshots go to
// $LOREKEEP_SHOTS when it is set.
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('world statistics page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const modules: Record<string, string> = {};
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);

  const entry = (id: string, module: string, title: string, extra: object = {}) =>
    rpc('entryRepository.create', {
      entry: {
        id, worldId, moduleId: modules[module], title, summary: '', notes: '', tags: [], fieldValues: {},
        createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-02T08:00:00.000Z', ...extra,
      },
    });
  const relation = (id: string, from: string, to: string, relationType: string) =>
    rpc('relationRepository.create', { relation: { id, worldId, fromEntryId: from, toEntryId: to, relationType } });

  const card = (page: Page, key: string) => page.locator(`.lk-stat-card[data-stat="${key}"]`);
  const cardValue = (page: Page, key: string) => card(page, key).locator('.lk-stat-value').innerText();
  const chart = (page: Page, key: string) => page.locator(`.lk-statistics-panel[data-chart="${key}"]`);
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };

  async function open(): Promise<{ page: Page; errors: string[] }> {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/statistics`);
    await card(page, 'entries').waitFor();
    return { page, errors };
  }

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '统计群岛' } })).id;
    for (const m of await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId })) modules[m.name] = m.id;
    await entry('e_lin', '人物', '林雾', { summary: '港口的领航人' });
    await entry('e_isera', '人物', '伊瑟拉');
    await entry('e_port', '地点', '风暴港', { notes: '群岛最大的港口', updatedAt: '2026-03-04T08:00:00.000Z' });
    await relation('r1', 'e_lin', 'e_isera', '师徒');
    await relation('r2', 'e_lin', 'e_port', '出生地');
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('shows the counts, the charts and the lists of the core report', async () => {
    const { page, errors } = await open();
    expect(await cardValue(page, 'entries')).toBe('3');
    expect(await cardValue(page, 'relations')).toBe('2');
    expect(await cardValue(page, 'timeline')).toBe('0');
    // 林雾 + 港口的领航人 + 伊瑟拉 + 风暴港 + 群岛最大的港口
    expect(await cardValue(page, 'text')).toBe('21');
    await card(page, 'relations').getByText('暂无孤立条目').waitFor();
    await card(page, 'text').getByText('最近编辑 2026-03-04').waitFor();
    await chart(page, 'modules').locator('canvas').waitFor();
    await chart(page, 'relationTypes').locator('canvas').waitFor();
    await chart(page, 'timeline').getByText('暂无可统计的时间线节点。给事件或角色绑定世界日期后会显示密度。').waitFor();
    const rows = page.locator('.lk-statistics-row');
    expect(await rows.allInnerTexts()).toEqual(['1\n林雾\n人物 · 入 0 / 出 2\n2', '2\n风暴港\n地点 · 入 1 / 出 0\n1', '3\n伊瑟拉\n人物 · 入 1 / 出 0\n1']);
    await page.locator('.lk-statistics-suggestion[data-key="summary-missing"]').getByText('1 个条目还缺少简介或备注').waitFor();
    await shot(page, 'statistics-zh.png');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('重新统计 picks up what was added through RPC, relations included', async () => {
    const { page, errors } = await open();
    await entry('e_reef', '地点', '黑礁');
    await page.getByRole('button', { name: '重新统计' }).click();
    await expect.poll(() => cardValue(page, 'entries')).toBe('4');
    await card(page, 'relations').getByText('1 个条目暂未连接').waitFor();
    await page.locator('.lk-statistics-suggestion[data-key="isolated-entries"][data-severity="notice"]').getByText('1 个条目暂时没有关系').waitFor();

    // A relation alone publishes no change the page follows; the button reads it.
    await relation('r3', 'e_reef', 'e_port', '邻近');
    await page.getByRole('button', { name: '重新统计' }).click();
    await expect.poll(() => cardValue(page, 'relations')).toBe('3');
    await card(page, 'relations').getByText('暂无孤立条目').waitFor();
    expect(await page.locator('.lk-statistics-row').first().innerText()).toBe('1\n风暴港\n地点 · 入 2 / 出 0\n2');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('keeps the last report when a refresh fails', async () => {
    const { page } = await open();
    await page.route('**/rpc/statistics.report', (route) => route.abort());
    await page.getByRole('button', { name: '重新统计' }).click();
    await page.getByText('统计数据生成失败，可以返回世界首页后重试。').waitFor();
    expect(await cardValue(page, 'entries')).toBe('4');
    await page.unroute('**/rpc/statistics.report');
    await page.getByRole('button', { name: '重新统计' }).click();
    await expect.poll(() => page.getByText('统计数据生成失败，可以返回世界首页后重试。').count()).toBe(0);
    await page.close();
  });

  it('opens the entry of a most connected row, and goes back to the world home', async () => {
    const { page } = await open();
    await page.locator('.lk-statistics-row', { hasText: '林雾' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}/entries/e_lin`);
    await expect
      .poll(() => page.locator('input, textarea').evaluateAll((els) => els.some((e) => (e as HTMLInputElement).value === '林雾')))
      .toBe(true);
    await page.goto(`${program.origin}/world/${worldId}/statistics`);
    await page.getByRole('button', { name: '返回世界首页' }).click();
    await expect.poll(() => new URL(page.url()).pathname).toBe(`/world/${worldId}`);
    await page.close();
  });

  it('reads in English', async () => {
    const { page, errors } = await open();
    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.reload();
    await page.getByRole('button', { name: 'Recalculate' }).waitFor();
    await page.getByText('Most Connected Entries', { exact: true }).waitFor();
    await page.getByText(/ · in 0 \/ out 2$/).waitFor();
    // 伊瑟拉 and the 黑礁 added above have neither a summary nor notes.
    await page.getByText('2 entries lack a summary or notes').waitFor();
    await card(page, 'entries').getByText(/content types hold the current material$/).waitFor();
    await chart(page, 'timeline').getByText(/^No timeline points to count yet/).waitFor();
    await shot(page, 'statistics-en.png');
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    expect(errors).toEqual([]);
    await page.close();
  });
});
