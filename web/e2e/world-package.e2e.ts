// World packages in the browser: the settings page downloads a world's system backup, the library's
// 导入世界 imports it as a new world and opens the copy, whose entries are the original's; a broken
// file shows the import failure and adds no world; the sample world is copied as the user's own.
// The pages are photographed in Chinese and English to $LOREKEEP_SHOTS when it is set.
import fs from 'node:fs';
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface WorldRecord {
  id: string;
  name: string;
  tags?: string[];
  sourceType?: string;
}

describe('world packages', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };
  const worlds = () => rpc<WorldRecord[]>('worldRepository.listWorlds', {});

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '北境/王国' } })).id;
    const modules = await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId });
    const people = modules.find((m) => m.name === '人物') ?? modules[0];
    for (const [id, title] of [
      ['e_hero', '林雾'],
      ['e_friend', '伊瑟拉'],
    ]) {
      await rpc('entryRepository.create', {
        entry: {
          id, worldId, moduleId: people.id, title, summary: `${title}的简介`, notes: '', tags: ['主角'], fieldValues: {},
          createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z',
        },
      });
    }
    await rpc('relationRepository.create', {
      relation: { id: 'r_pair', worldId, fromEntryId: 'e_hero', toEntryId: 'e_friend', relationType: '同伴', createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z' },
    });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('exports a world from its settings, imports the file from the library and opens the copy', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/settings`);
    await page.getByText('本地备份').waitFor();
    await shot(page, 'world-package-settings-zh.png');
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('world-export').click()]);
    expect(download.suggestedFilename()).toBe('北境-王国-backup.world');
    await page.getByText('备份已导出').waitFor();
    const text = fs.readFileSync((await download.path())!, 'utf8');
    const backup = JSON.parse(text) as Record<string, unknown> & { world: WorldRecord; entries: { title: string }[] };
    expect(Object.keys(backup).slice(0, 4)).toEqual(['version', 'exportedAt', 'world', 'modules']);
    expect(backup.version).toBe('1.11.0');
    expect(backup.world.id).toBe(worldId);
    expect(backup.entries.map((e) => e.title).sort()).toEqual(['伊瑟拉', '林雾']);
    expect(text).toBe(JSON.stringify(backup, null, 2));

    const before = (await worlds()).length;
    await page.goto(`${program.origin}/app`);
    await page.getByTestId('world-import-file').setInputFiles({ name: '北境-王国-backup.world', mimeType: 'application/json', buffer: Buffer.from(text) });
    await page.waitForURL(/\/world\/world_[0-9a-f-]+$/);
    const copyId = decodeURIComponent(new URL(page.url()).pathname.split('/').pop()!);
    expect(copyId).not.toBe(worldId);
    await page.getByRole('heading', { name: '北境/王国（导入）' }).waitFor();
    await page.getByText('林雾', { exact: true }).first().waitFor();
    await shot(page, 'world-package-copy-zh.png');
    expect(await worlds()).toHaveLength(before + 1);
    const copied = await rpc<{ title: string; id: string }[]>('entryRepository.listByWorld', { worldId: copyId });
    expect(copied.map((e) => e.title).sort()).toEqual(['伊瑟拉', '林雾']);
    expect(copied.every((e) => e.id !== 'e_hero' && e.id !== 'e_friend')).toBe(true);
    const relations = await rpc<{ fromEntryId: string; toEntryId: string }[]>('relationRepository.listByWorld', { worldId: copyId });
    expect(relations).toHaveLength(1);
    expect(copied.map((e) => e.id)).toContain(relations[0].fromEntryId);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('refuses a broken file with the import failure and adds no world', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/app`);
    await page.getByTestId('app-version').waitFor();
    const before = (await worlds()).length;
    const broken = JSON.stringify({ world: { name: '坏文件' }, modules: [{ id: 'm' }], entries: [], relations: [] });
    await page.getByTestId('world-import-file').setInputFiles({ name: 'broken.world', mimeType: 'application/json', buffer: Buffer.from(broken) });
    await page.getByText('导入失败，请确认文件是砚屿导出的 .world 或 .json 备份文件。').waitFor();
    await shot(page, 'world-package-refused-zh.png');
    expect(await worlds()).toHaveLength(before);
    expect(new URL(page.url()).pathname).toBe('/app');
    await page.close();
  });

  it('copies the sample world as the user\u2019s own world', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/app?example=1`);
    await page.waitForURL(/\/world\/[^/]+$/);
    await page.getByTestId('sample-copy').click();
    await page.getByRole('heading', { name: '苍穹纪元（我的副本）' }).waitFor();
    const copyId = decodeURIComponent(new URL(page.url()).pathname.split('/').pop()!);
    const copy = (await worlds()).find((w) => w.id === copyId)!;
    expect(copy.sourceType).toBe('user');
    expect(copy.tags).not.toContain('官方示例');
    await expect(page.getByTestId('sample-copy').count()).resolves.toBe(0);
    await page.close();
  });

  it('reads in English', async () => {
    const page = await context.newPage();
    await page.addInitScript(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.goto(`${program.origin}/world/${worldId}/settings`);
    await page.getByText('Local Backup').waitFor();
    await page.getByRole('button', { name: 'Export System Backup (.world)' }).waitFor();
    await page.getByRole('button', { name: 'Import Backup as New World' }).waitFor();
    await shot(page, 'world-package-settings-en.png');
    await page.goto(`${program.origin}/app`);
    await expect(page.getByTestId('world-import').textContent()).resolves.toBe('Import World');
    const broken = '{"world": 1}';
    await page.getByTestId('world-import-file').setInputFiles({ name: 'broken.json', mimeType: 'application/json', buffer: Buffer.from(broken) });
    await page.getByText('Import failed. Make sure the file is a .world or .json backup exported by Inkisle.').waitFor();
    await shot(page, 'world-package-library-en.png');
    await page.close();
  });
});
