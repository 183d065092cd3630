// Switching to English leaves no Chinese interface text on the library, overview and workspace
// pages (the world's own records excepted), draws it in a text font, and switching back restores
// every text exactly.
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

interface GlyphReport {
  spaces: number;
  digits: number;
  /** Spaces and digits drawn wider than a text font draws them, with the text they sit in. */
  wide: string[];
}

/**
 * The advance of every visible space and digit, measured one character at a time in the laid-out
 * page. A text font draws a space about a quarter em wide and a digit about half an em; the colour
 * emoji font draws both a full em wide, which is what a font stack that reaches it for them shows.
 */
async function glyphWidths(page: Page): Promise<GlyphReport> {
  return page.evaluate(() => {
    const report = { spaces: 0, digits: 0, wide: [] as string[] };
    const range = document.createRange();
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let n = walker.nextNode() as Text | null; n; n = walker.nextNode() as Text | null) {
      const parent = n.parentElement;
      if (!parent || parent.closest('script,style,textarea,input')) continue;
      const box = parent.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) continue;
      const em = parseFloat(getComputedStyle(parent).fontSize);
      const text = n.data;
      for (let i = 0; i < text.length - 1; i++) {
        const c = text[i];
        const space = c === ' ' && text[i + 1] !== ' ' && i > 0 && text[i - 1] !== ' ';
        const digit = c >= '0' && c <= '9';
        if (!space && !digit) continue;
        range.setStart(n, i);
        range.setEnd(n, i + 1);
        const rects = range.getClientRects();
        // A space that ends a line has no width of its own to measure.
        if (rects.length !== 1 || rects[0].width === 0) continue;
        const width = rects[0].width / em;
        if (space) report.spaces++;
        else report.digits++;
        if (width > (space ? 0.5 : 0.75)) report.wide.push(`${JSON.stringify(text.trim())}: ${JSON.stringify(c)} ${width.toFixed(2)} em`);
      }
    }
    return report;
  });
}

/**
 * Waits until the page shows the world, nothing is loading any more and the live connection is up.
 * The event stream keeps a request open for as long as the page lives, so the network never goes
 * idle.
 */
async function settle(page: Page, path: string): Promise<void> {
  await page.goto(`${new URL(page.url()).origin}${path}`);
  await page.getByText('Mistvale').first().waitFor();
  await expect.poll(() => page.locator('.ant-spin-spinning, .lk-library-state').count()).toBe(0);
  await expect.poll(() => page.locator('.lk-connection-indicator:not([data-state="open"])').count()).toBe(0);
  await page.evaluate(() => document.fonts.ready);
  await page.waitForTimeout(200);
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

  it('draws the spaces and digits of English text in a text font, not a full em wide', async () => {
    const page = await browser.newPage();
    await page.goto(program.address);
    await page.getByText('全部世界').waitFor();
    await page.getByRole('button', { name: '切换到英文' }).click();
    let spaces = 0;
    let digits = 0;
    for (const path of ['/app', `/world/${worldId}`]) {
      await settle(page, path);
      const report = await glyphWidths(page);
      expect({ path, wide: report.wide }).toEqual({ path, wide: [] });
      spaces += report.spaces;
      digits += report.digits;
    }
    // The pages hold English labels and numbers, so the check above measured something.
    expect(spaces).toBeGreaterThan(10);
    expect(digits).toBeGreaterThan(0);
    await page.close();
  });

  it('shows no Chinese interface text in English and restores the Chinese exactly', async () => {
    const page = await browser.newPage();
    await page.goto(program.address);
    await page.getByText('全部世界').waitFor();
    const pages = ['/app', `/world/${worldId}`, `/world/${worldId}/timeline`];
    const chinese: Record<string, string[]> = {};
    for (const path of pages) {
      await settle(page, path);
      chinese[path] = await visibleTexts(page);
    }

    await page.getByRole('button', { name: '切换到英文' }).click();
    for (const path of pages) {
      await settle(page, path);
      const left = (await visibleTexts(page)).filter((t) => HAN.test(t) && !recordTexts.has(t) && !t.includes('Mistvale'));
      expect({ path, left }).toEqual({ path, left: [] });
    }

    await page.getByRole('button', { name: 'Switch to Chinese' }).click();
    await page.waitForTimeout(200);
    await settle(page, pages[pages.length - 1]);
    expect(await visibleTexts(page)).toEqual(chinese[pages[pages.length - 1]]);
    await page.close();
  });
});
