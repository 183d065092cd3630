// The statistics page in WebKitGTK, the desktop's engine: the ECharts bundle loads, the bar and ring
// charts draw onto their canvases, and no script error reaches the page.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchWebKit, type WebKitPage } from './support/webkit';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('statistics page in WebKitGTK', () => {
  let program: RunningProgram;
  let page: WebKitPage;

  beforeAll(async () => {
    program = await startProgram();
    page = await launchWebKit();
  });

  afterAll(async () => {
    await page?.close();
    await program?.stop();
  });

  it('draws the charts without script errors', async () => {
    const worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '雾港' } })).id;
    const modules = await callRpc<{ id: string }[]>(program, 'moduleRepository.listByWorld', { worldId });
    const now = new Date().toISOString();
    for (const [id, title] of [['e_a', '灯塔'], ['e_b', '渡口']]) {
      await callRpc(program, 'entryRepository.create', {
        entry: { id, worldId, moduleId: modules[0].id, title, summary: '', notes: '', tags: [], fieldValues: {}, createdAt: now, updatedAt: now },
      });
    }
    await callRpc(program, 'relationRepository.create', {
      relation: { id: 'r_ab', worldId, fromEntryId: 'e_a', toEntryId: 'e_b', relationType: '相望' },
    });
    await page.goto(program.address);
    await page.until("return localStorage.getItem('lorekeep:session-token') !== null", 'the token kept');
    await page.goto(`${program.origin}/world/${worldId}/statistics`);
    // Errors from here on are collected; the page was loaded before the hook, so it is reloaded under it.
    await page.until("return document.querySelector('[data-stat=entries] .lk-stat-value') !== null", 'the cards');
    await page.run<void>(
      "window.__errors = []; window.addEventListener('error', (e) => window.__errors.push(String(e.message)));" +
        "window.addEventListener('unhandledrejection', (e) => window.__errors.push(String(e.reason)));",
    );
    await page.run<void>("document.querySelector('.lk-statistics-actions button').click()");
    for (const key of ['modules', 'relationTypes']) {
      await page.until(`return document.querySelector('[data-chart=${key}] canvas') !== null`, `the ${key} chart`);
      // A drawn canvas holds pixels that are not all transparent.
      await page.until(
        `const c = document.querySelector('[data-chart=${key}] canvas'); const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;` +
          'for (let i = 3; i < d.length; i += 4) if (d[i] !== 0) return true; return false;',
        `pixels of the ${key} chart`,
      );
    }
    expect(await page.run<string>("return document.querySelector('[data-stat=entries] .lk-stat-value').textContent")).toBe('2');
    expect(await page.run<string[]>('return window.__errors')).toEqual([]);
  });
});
