// Switching to English leaves no Chinese interface text on the library, overview and workspace
// pages (the world's own records excepted), and switching back restores every text exactly.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

const HAN = /[\u3400-\u9fff]/;

const rpc = callRpc;

/** Visible text nodes and the four translated attributes, outside user input. */
async function visibleTexts(page: Page): Promise<string[]> {
  return page.evaluate(() => {
    const out: string[] = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode(); n; n = walker.nextNode()) {
      const parent = n.parentElement;
      if (!parent || parent.closest('[data-i18n-ignore],script,style,textarea')) continue;
      const rect = parent.getBoundingClientRect();
      if (rect.width === 0 && rect.height === 0) continue;
      const t = (n.textContent ?? '').trim();
      if (t) out.push(t);
    }
    for (const el of document.querySelectorAll('[placeholder],[aria-label],[title]')) {
      for (const a of ['placeholder', 'aria-label', 'title']) {
        const v = el.getAttribute(a);
        if (v && !el.closest('[data-i18n-ignore]')) out.push(v.trim());
      }
    }
    return out;
  });
}

describe('interface language', () => {
  let program: RunningProgram;
  let browser: Browser;
  let worldId: string;
  let recordTexts: Set<string>;

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await rpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: 'Mistvale' } })).id;
    const snapshot = await rpc<{ modules: { name: string; description?: string; groupName?: string; fields?: { label: string }[] }[] }>(
      program,
      'workspace.loadWorld',
      { worldId },
    );
    // The default modules are the world's own records: their names and texts stay as written.
    recordTexts = new Set(
      snapshot.modules.flatMap((m) => [m.name, m.description ?? '', m.groupName ?? '', ...(m.fields ?? []).map((f) => f.label)]),
    );
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('shows no Chinese interface text in English and restores the Chinese exactly', async () => {
    const page = await browser.newPage();
    await page.goto(program.address);
    await page.getByText('全部世界').waitFor();
    const pages = ['/app', `/world/${worldId}`, `/world/${worldId}/timeline`];
    const chinese: Record<string, string[]> = {};
    for (const path of pages) {
      await page.goto(`${program.origin}${path}`);
      await page.waitForLoadState('networkidle');
      chinese[path] = await visibleTexts(page);
    }

    await page.getByRole('button', { name: '切换到英文' }).click();
    for (const path of pages) {
      await page.goto(`${program.origin}${path}`);
      await page.waitForLoadState('networkidle');
      await page.waitForTimeout(200);
      const left = (await visibleTexts(page)).filter((t) => HAN.test(t) && !recordTexts.has(t) && !t.includes('Mistvale'));
      expect({ path, left }).toEqual({ path, left: [] });
    }

    await page.getByRole('button', { name: 'Switch to Chinese' }).click();
    await page.waitForTimeout(200);
    await page.goto(`${program.origin}${pages[pages.length - 1]}`);
    await page.waitForLoadState('networkidle');
    expect(await visibleTexts(page)).toEqual(chinese[pages[pages.length - 1]]);
    await page.close();
  });
});
