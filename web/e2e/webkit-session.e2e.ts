// In WebKitGTK, the desktop's engine: the page takes the token out of the printed address, keeps it,
// and reads the event stream with fetch, so a change written elsewhere reaches an open overview.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchWebKit, type WebKitPage } from './support/webkit';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('session and event stream in WebKitGTK', () => {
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

  it('opens the library from the printed address and follows a change made elsewhere', async () => {
    const world = await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '雾港' } });
    await page.goto(program.address);
    await page.until("return document.body.innerText.includes('雾港')", 'the library showing the world');
    await page.until("return document.body.innerText.includes('已连接本地服务')", 'the event stream opening');
    expect(await page.run<string>('return location.pathname + location.search')).toBe('/app');
    expect(await page.run<string>("return localStorage.getItem('lorekeep:session-token')")).toBe(program.token);

    await page.goto(`${program.origin}/world/${world.id}`);
    const entries = "document.querySelector('[data-stat=entries] .lk-stat-value')";
    await page.until(`return ${entries} !== null`, 'the overview showing its counts');
    expect(await page.run<string>(`return ${entries}.textContent`)).toBe('0');
    const modules = await callRpc<{ id: string }[]>(program, 'moduleRepository.listByWorld', { worldId: world.id });
    const now = new Date().toISOString();
    await callRpc(program, 'entryRepository.create', {
      entry: {
        id: 'entry_from_elsewhere', worldId: world.id, moduleId: modules[0].id, title: '外来的条目', summary: '', notes: '',
        tags: [], fieldValues: {}, createdAt: now, updatedAt: now,
      },
    });
    await page.until(`return ${entries}.textContent === '1'`, 'the overview following the new entry');
  });
});
