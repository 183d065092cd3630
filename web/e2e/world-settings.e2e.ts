// The world settings page in the browser: a feature switched on (the law module made), a JSON file
// imported into a module through the core's preview and confirmed, the entries found in the entry
// list, a file that is not JSON refused with nothing written, the open-data link opening the
// configured address (and the alert when no window opens), the page in English, and deleting the
// world, which lands on "/app". Pages are photographed to $LOREKEEP_SHOTS when it is set.
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface WorldRecord {
  id: string;
  name: string;
  featureSettings?: Record<string, boolean>;
}

const STAMP = '2026-03-01T08:00:00.000Z';
const MODULE_ID = 'module_chronicle';

describe('world settings', () => {
  let program: RunningProgram;
  let standIn: http.Server;
  let standInOrigin: string;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  // A dialog is photographed in the window (a full-page picture moves it), once its opening has settled.
  const shot = async (page: Page, name: string, dialog = false) => {
    if (!process.env.LOREKEEP_SHOTS) return;
    if (dialog) await page.locator('.ant-select-dropdown:visible').waitFor({ state: 'hidden' });
    await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: !dialog, animations: 'disabled' });
  };
  const settings = async (page: Page) => {
    await page.goto(`${program.origin}/world/${worldId}/settings`);
    await page.getByText('基本信息', { exact: true }).waitFor();
  };

  beforeAll(async () => {
    // The open-data description's stand-in, on loopback.
    standIn = http.createServer((_req, res) => res.end('<!doctype html><title>open data</title><h1>open data</h1>'));
    await new Promise<void>((resolve) => standIn.listen(0, '127.0.0.1', resolve));
    standInOrigin = `http://127.0.0.1:${(standIn.address() as AddressInfo).port}`;
    program = await startProgram({ args: ['--protocol-origin', standInOrigin] });
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '雾港群岛' } })).id;
    await rpc('moduleRepository.create', {
      module: {
        id: MODULE_ID, worldId, name: '编年事件', description: '', colorTone: 'event', isSystem: false, sortOrder: 9000,
        fields: [
          { id: 'f_when', key: 'when', label: '时间', type: 'worldDate', required: false, order: 0 },
          { id: 'f_place', key: 'place', label: '地点', type: 'text', required: false, order: 1 },
        ],
        createdAt: STAMP, updatedAt: STAMP,
      },
    });
    await rpc('entryRepository.create', {
      entry: {
        id: 'e_old', worldId, moduleId: MODULE_ID, title: '开港', summary: '', notes: '', tags: [], fieldValues: {},
        sortOrder: 5000, createdAt: STAMP, updatedAt: STAMP,
      },
    });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
    await new Promise((resolve) => standIn?.close(resolve));
  });

  it('switches a feature on and makes the law module', async () => {
    const page = await context.newPage();
    await settings(page);
    await shot(page, 'world-settings-zh.png');
    const law = page.getByRole('switch', { name: '律法与制度' });
    expect(await law.getAttribute('aria-checked')).toBe('false');
    await law.click();
    await page.getByText('已打开功能').waitFor();
    await page.getByText('常用入口会显示「律法与制度」。').waitFor();
    await expect.poll(() => law.getAttribute('aria-checked')).toBe('true');
    const world = await rpc<WorldRecord>('worldRepository.getWorldById', { id: worldId });
    expect(world.featureSettings?.law).toBe(true);
    expect(Object.keys(world.featureSettings ?? {})).toHaveLength(14);
    const modules = await rpc<{ name: string }[]>('moduleRepository.listByWorld', { worldId });
    expect(modules.filter((m) => m.name === '律法与制度')).toHaveLength(1);
    await page.close();
  });

  it('imports a JSON file into a module through the preview and finds the entries in the list', async () => {
    const page = await context.newPage();
    await settings(page);
    // Without a module nothing is chosen.
    await page.getByTestId('entry-import-choose').click();
    await page.getByText('请先选择模块').waitFor();
    await page.getByTestId('entry-import-module').click();
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option', { hasText: '编年事件' }).click();

    const file = {
      version: 'tidemark-import-v1',
      type: 'timeline_events',
      items: [
        { title: '灯塔落成', tags: '港口，灯塔', fieldValues: { when: '王国历 312 年', place: '雾港', mood: '喜庆' } },
        { name: '开港', summary: '与旧条目同名' },
        { title: '北境商路中断', place: '北境' },
        { summary: '没有标题' },
      ],
    };
    await page.getByTestId('entry-import-file').setInputFiles({ name: 'events.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(file)) });
    const preview = page.getByTestId('entry-import-preview');
    await preview.waitFor();
    await page.getByText('确认导入设定').waitFor();
    await preview.getByText('识别到 3 条').waitFor();
    await preview.getByText('1 条内容没有识别到标题，已跳过。').waitFor();
    await preview.getByText('1 条与当前模块已有标题相同；导入时会新增为独立条目，不会覆盖旧内容。').waitFor();
    await preview.getByText('有 1 个填写项名称无法匹配，会跳过：mood').waitFor();
    await shot(page, 'world-settings-preview-zh.png', true);
    await page.getByTestId('entry-import-confirm').click();
    await page.getByText('条目导入完成').waitFor();
    await page.getByText('已导入 3 条到「编年事件」，不会覆盖已有条目。').waitFor();

    const entries = await rpc<{ title: string; sortOrder: number; fieldValues: Record<string, unknown> }[]>('entryRepository.listByModule', {
      worldId, moduleId: MODULE_ID,
    });
    const imported = entries.filter((e) => e.sortOrder > 5000).sort((a, b) => a.sortOrder - b.sortOrder);
    expect(imported.map((e) => [e.title, e.sortOrder])).toEqual([['灯塔落成', 6000], ['开港', 7000], ['北境商路中断', 8000]]);
    expect(imported[0].fieldValues).toEqual({ when: '王国历 312 年', place: '雾港' });
    expect(imported[2].fieldValues).toEqual({ place: '北境' });

    await page.goto(`${program.origin}/world/${worldId}/entries?moduleId=${MODULE_ID}`);
    for (const title of ['灯塔落成', '北境商路中断']) await page.getByText(title, { exact: true }).first().waitFor();
    await expect.poll(() => page.getByText('开港', { exact: true }).count()).toBe(2);
    await page.close();
  });

  it('refuses a file that is not JSON and writes nothing', async () => {
    const page = await context.newPage();
    await settings(page);
    const before = (await rpc<unknown[]>('entryRepository.listByWorld', { worldId })).length;
    await page.getByTestId('entry-import-module').click();
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option', { hasText: '编年事件' }).click();
    await page.getByTestId('entry-import-file').setInputFiles({ name: 'notes.json', mimeType: 'application/json', buffer: Buffer.from('title: 灯塔') });
    await page.getByText('条目文件读取失败').waitFor();
    await page.getByText('请确认上传的是 JSON 格式的条目文件。').waitFor();
    expect(await page.getByTestId('entry-import-file').inputValue()).toBe('');
    expect((await rpc<unknown[]>('entryRepository.listByWorld', { worldId })).length).toBe(before);
    await page.close();
  });

  it('opens the open-data description, and says so when the window is blocked', async () => {
    const page = await context.newPage();
    await settings(page);
    const [popup] = await Promise.all([page.waitForEvent('popup'), page.getByTestId('settings-open-data').click()]);
    await popup.waitForLoadState();
    expect(new URL(popup.url()).origin).toBe(standInOrigin);
    await popup.close();

    await page.evaluate(() => {
      window.open = () => null;
    });
    // The alert holds the click until it is answered, so it is answered as it comes.
    const alerts: string[] = [];
    page.once('dialog', (d) => {
      alerts.push(d.message());
      void d.accept();
    });
    await page.getByTestId('settings-open-data').click();
    await expect.poll(() => alerts).toEqual(['浏览器拦截了新窗口。请允许打开新窗口后重试，或手动访问开放资料协议页面。']);
    await page.close();
  });

  it('reads in English', async () => {
    const page = await context.newPage();
    await page.addInitScript(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.goto(`${program.origin}/world/${worldId}/settings`);
    await page.getByText('Basic Information', { exact: true }).waitFor();
    await page.getByText('Feature Switches', { exact: true }).waitFor();
    await page.getByRole('button', { name: 'Choose JSON File and Preview' }).waitFor();
    await page.getByRole('button', { name: 'Delete This World' }).waitFor();
    await shot(page, 'world-settings-en.png');
    await page.getByTestId('entry-import-module').click();
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option', { hasText: '编年事件' }).click();
    const file = [{ title: 'Lighthouse', fieldValues: { a: 1, b: 2 } }, { summary: 'x' }];
    await page.getByTestId('entry-import-file').setInputFiles({ name: 'en.json', mimeType: 'application/json', buffer: Buffer.from(JSON.stringify(file)) });
    await page.getByText('Confirm Import').waitFor();
    await page.getByText('1 item has no recognisable title and was skipped.').waitFor();
    await shot(page, 'world-settings-preview-en.png', true);
    await page.getByRole('button', { name: 'Cancel' }).click();
    // The choice is kept for the origin: the later cases read Chinese again.
    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'zh-CN'));
    await page.close();
  });

  it('deletes the world with everything it holds and lands on /app', async () => {
    const page = await context.newPage();
    await settings(page);
    page.once('dialog', (d) => {
      expect(d.message()).toBe('确认删除世界「雾港群岛」吗？该操作不可恢复。');
      void d.accept();
    });
    await page.getByTestId('settings-delete-world').click();
    await page.waitForURL(/\/app$/);
    expect(await rpc<WorldRecord | null>('worldRepository.getWorldById', { id: worldId })).toBeNull();
    expect(await rpc<unknown[]>('entryRepository.listByWorld', { worldId })).toEqual([]);
    expect(await rpc<unknown[]>('moduleRepository.listByWorld', { worldId })).toEqual([]);
    await page.close();
  });
});
