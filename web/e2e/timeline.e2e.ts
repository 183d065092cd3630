// The timeline in the browser: a world with dated entries and an era, zoomed in and out with the
// buttons, a record chosen on the river with its details in the drawer, and a new era added in the era
// manager that appears as a band; the page in Chinese and in English is captured for review.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

// The default calendar: twelve months of 30 days, year 0 starting on day 0.
const day = (year: number, month = 1, dayOfMonth = 1) => year * 360 + (month - 1) * 30 + (dayOfMonth - 1);

describe('timeline page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let page: Page;
  const shots = process.env.LOREKEEP_SCREENSHOTS ?? fs.mkdtempSync(path.join(os.tmpdir(), 'lorekeep-timeline-'));

  const bars = () => page.getByTestId('timeline-bar');
  const bands = () => page.getByTestId('timeline-era-band');
  const zoom = () => page.getByTestId('timeline-zoom');

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '星潮纪' } })).id;
    await callRpc(program, 'calendarPage.load', { worldId });
    const now = new Date().toISOString();
    await callRpc(program, 'moduleRepository.create', {
      module: {
        id: 'module_chronicle',
        worldId,
        name: '大事',
        colorTone: 'event',
        icon: 'calendar',
        sortOrder: 1,
        fields: [{ id: 'field_when', key: 'when', label: '发生时间', type: 'worldDate', order: 1, timeline: true }],
        createdAt: now,
        updatedAt: now,
      },
    });
    const records: [string, number, string, string][] = [
      ['建城', day(5), 'primary', '先民在河口筑起第一座城。'],
      ['远航', day(40, 6), 'secondary', '船队越过外海。'],
      ['大潮', day(80, 3), 'secondary', ''],
    ];
    for (const [title, absoluteDay, importance, summary] of records) {
      await callRpc(program, 'entryRepository.create', {
        entry: {
          id: `entry_${absoluteDay}`,
          worldId,
          moduleId: 'module_chronicle',
          title,
          summary,
          tags: [],
          timelineImportance: importance,
          fieldValues: {
            when: { type: 'world_date', absoluteDay: String(absoluteDay), precision: 'exact_day', confidence: 'confirmed' },
          },
          createdAt: now,
          updatedAt: now,
        },
      });
    }
    await callRpc(program, 'timeline.saveEraForm', {
      worldId,
      form: { name: '开拓时代', description: '', start: { year: 0, month: 1, day: 1 }, end: { year: 30, month: 12, day: 30 }, color: '#5b8c5a' },
    });
    context = await signedInContext(browser, program);
    page = await context.newPage();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  async function open() {
    await page.goto(`${program.origin}/world/${worldId}/timeline`);
    await page.getByTestId('timeline-heading').waitFor();
  }

  it('lays the dated entries and the era out on the river and zooms in and out', async () => {
    await open();
    await expect.poll(() => bars().count()).toBe(3);
    expect(await bars().allTextContents()).toEqual(['建城', '远航', '大潮']);
    await expect.poll(() => bands().count()).toBe(1);
    expect(await bands().first().textContent()).toContain('开拓时代');
    expect(await zoom().textContent()).toBe('1.0x');
    const wide = await page.getByTestId('timeline-heading').textContent();

    await page.getByTestId('timeline-zoom-in').click();
    await expect.poll(() => zoom().textContent()).toBe('1.6x');
    await page.getByTestId('timeline-zoom-in').click();
    await expect.poll(() => zoom().textContent()).toBe('2.6x');
    expect(await page.getByTestId('timeline-heading').textContent()).not.toBe(wide);
    await page.getByRole('button', { name: '缩小' }).click();
    await page.getByRole('button', { name: '缩小' }).click();
    await expect.poll(() => zoom().textContent()).toBe('1.0x');
    expect(await page.getByTestId('timeline-heading').textContent()).toBe(wide);
  });

  it('shows the details of a chosen record in the drawer', async () => {
    await open();
    await bars().filter({ hasText: '建城' }).click();
    const detail = page.getByTestId('timeline-detail');
    await detail.waitFor();
    expect(await detail.locator('h2').textContent()).toBe('建城');
    await detail.getByText('先民在河口筑起第一座城。').waitFor();
    await detail.getByText('时间点').waitFor();
    await detail.getByRole('button', { name: /远航/ }).waitFor();
    await expect.poll(() => page.locator('.lk-timeline-bar.lk-timeline-active').textContent()).toBe('建城');
    await page.screenshot({ path: path.join(shots, 'timeline-zh.png'), fullPage: true });
  });

  it('adds an era in the era manager that appears as a band', async () => {
    await open();
    await page.getByTestId('timeline-eras').click();
    const dialog = page.getByRole('dialog');
    await dialog.getByText('开拓时代').waitFor();
    await dialog.getByPlaceholder('例如：王国时代').fill('潮汐时代');
    await dialog.getByRole('button', { name: '新增时代' }).click();
    await dialog.getByText('请填写完整的开始和结束日期。').waitFor();
    for (const [label, value] of [['开始日期 年', '50'], ['结束日期 年', '90']]) {
      await dialog.getByLabel(label).fill(value);
    }
    await dialog.getByRole('button', { name: '新增时代' }).click();
    await dialog.getByText('潮汐时代').waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => bands().count()).toBe(2);
    expect(await bands().nth(1).textContent()).toContain('潮汐时代');
    const eras = await callRpc<{ name: string; absoluteDayStart: string; absoluteDayEnd: string }[]>(program, 'timeline.listEras', { worldId });
    expect(eras.map((e) => [e.name, e.absoluteDayStart, e.absoluteDayEnd])).toEqual([
      ['开拓时代', String(day(0)), String(day(30, 12, 30))],
      ['潮汐时代', String(day(50)), String(day(90))],
    ]);
  });

  it('reads in English', async () => {
    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await open();
    await page.getByRole('button', { name: 'Zoom in' }).waitFor();
    await page.getByText('All records').waitFor();
    await page.screenshot({ path: path.join(shots, 'timeline-en.png'), fullPage: true });
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
  });
});
