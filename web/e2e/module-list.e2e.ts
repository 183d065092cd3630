// The module list's delete control: a system module, which the core never deletes, shows it switched
// off with the reason and sends nothing when pressed; a module of the user's own stays deletable.
import type { Browser, BrowserContext } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

describe('module list', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '群岛' } })).id;
    context = await signedInContext(browser, program);
    const now = new Date().toISOString();
    await callRpc(program, 'moduleRepository.create', {
      module: {
        id: 'module_user_ships',
        worldId,
        name: '航船',
        description: '',
        colorTone: 'item',
        isSystem: false,
        sortOrder: 9000,
        fields: [],
        createdAt: now,
        updatedAt: now,
      },
    });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('switches off the delete of a system module with the reason and keeps the user module deletable', async () => {
    const page = await context.newPage();
    const deletes: string[] = [];
    page.on('request', (r) => {
      if (r.url().endsWith('/rpc/moduleSchema.delete')) deletes.push(r.postData() ?? '');
    });
    page.on('dialog', (d) => void d.dismiss());
    await page.goto(`${program.origin}/world/${worldId}/modules`);
    const system = page.locator('.lk-module-card', { has: page.getByText('系统分类') }).filter({ hasText: '人物' });
    const systemDelete = system.getByRole('button', { name: '删除' });
    await systemDelete.waitFor();
    expect(await systemDelete.isDisabled()).toBe(true);

    await systemDelete.hover({ force: true });
    await page.getByRole('tooltip').filter({ hasText: '系统默认分类不能删除。' }).waitFor();
    await systemDelete.click({ force: true });

    const own = page.locator('.lk-module-card', { hasText: '航船' });
    expect(await own.getByRole('button', { name: '删除' }).isEnabled()).toBe(true);
    // Pressing it asks first; the dismissed question leaves the module in place.
    await own.getByRole('button', { name: '删除' }).click();
    await page.waitForTimeout(300);
    expect(deletes).toEqual([]);
    const names = (await callRpc<{ name: string }[]>(program, 'moduleRepository.listByWorld', { worldId })).map((m) => m.name);
    expect(names).toContain('人物');
    expect(names).toContain('航船');
    await page.close();
  });
});
