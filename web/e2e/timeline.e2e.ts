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

  async function steadyBox(testId: string) {
    let last = '';
    for (let tries = 0; tries < 100; tries++) {
      const box = await page.getByTestId(testId).boundingBox();
      if (!box) throw new Error(`${testId} has no box`);
      const now = JSON.stringify(box);
      if (now === last) return box;
      last = now;
      await page.waitForTimeout(100);
    }
    throw new Error(`${testId} kept moving`);
  }

  async function open() {
    await page.goto(`${program.origin}/world/${worldId}/timeline`);
    await page.getByTestId('timeline-heading').waitFor();
  }

  // Ctrl+wheel at a quarter of the river zooms three notches around the pointer, a drag to the right
  // shows earlier years, and a record chosen afterwards still opens in the drawer.
  async function wheelDragAndChoose(drawerTitle: string) {
    await open();
    await expect.poll(() => bars().count()).toBe(3);
    const heading = page.getByTestId('timeline-heading');
    const whole = await heading.textContent();
    const box = await page.getByTestId('timeline-viewport').boundingBox();
    if (!box) throw new Error('the river has no box');
    // Below the era bands and the bars of the first lane: nothing there to press but the river.
    await page.mouse.move(box.x + box.width * 0.25, box.y + 76);
    await page.keyboard.down('Control');
    for (let k = 0; k < 3; k++) await page.mouse.wheel(0, -100);
    await page.keyboard.up('Control');
    await expect.poll(() => zoom().textContent()).toBe('1.8x');
    await expect.poll(() => heading.textContent()).not.toBe(whole);
    const zoomed = await heading.textContent();
    // A plain wheel scrolls the page and leaves the window alone.
    await page.mouse.wheel(0, 100);
    expect(await zoom().textContent()).toBe('1.8x');

    // The plain wheel may have scrolled the page, smoothly and slowly on a busy machine: find the river
    // again once it stands still, and press where it holds no record.
    const moved = await steadyBox('timeline-viewport');
    const x = moved.x + moved.width * 0.5;
    const onRecord = await page.evaluate(([px, py]) => Boolean(document.elementFromPoint(px, py)?.closest('button')), [x, moved.y + 76]);
    expect(onRecord).toBe(false);
    await page.mouse.move(x, moved.y + 76);
    await page.mouse.down();
    await page.mouse.move(x + 240, moved.y + 76, { steps: 12 });
    await page.mouse.up();
    await expect.poll(() => heading.textContent()).not.toBe(zoomed);
    const panned = (await heading.textContent()) ?? '';
    expect(await zoom().textContent()).toBe('1.8x');
    // Earlier years: the range's first year went down.
    const firstYear = (text: string) => parseInt(text.replace(/^Year −/, '-').replace(/^Year /, '').replace(/^前/, '-'), 10);
    expect(firstYear(panned)).toBeLessThan(firstYear(zoomed ?? ''));
    // The click that ended the drag chose nothing.
    expect(await page.getByTestId('timeline-detail').count()).toBe(0);

    await bars().filter({ hasText: '远航' }).click();
    const detail = page.getByTestId('timeline-detail');
    await detail.waitFor();
    expect(await detail.locator('h2').textContent()).toBe('远航');
    await page.getByText(drawerTitle, { exact: true }).waitFor();
    await expect.poll(() => page.locator('.lk-timeline-bar.lk-timeline-active').textContent()).toBe('远航');
    // Choosing keeps the zoom.
    expect(await zoom().textContent()).toBe('1.8x');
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

  it('zooms with the wheel at the pointer and pans by dragging, then still chooses a record', async () => {
    await wheelDragAndChoose('时间片详情');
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

  it('zooms with the wheel and pans by dragging in English too', async () => {
    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    try {
      await wheelDragAndChoose('Record details');
    } finally {
      await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
    }
  });
});
