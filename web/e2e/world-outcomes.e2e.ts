// The world outcomes page in the browser: the dossier exported as Word (file name and type; the .doc
// read back by xmllint and by Python's HTML parser), then as PDF (a new window with the toolbar that
// asks to print once, no security-policy refusal), the print page printed to PDF by Chromium and read
// back by pdftotext; a phone-sized window that does not print by itself; the download instead when no
// window opens, the guard against a second export, the empty world, the cards that follow the feature
// switches, and the page in English.
// The pages are photographed in Chinese and English to $LOREKEEP_SHOTS when it is set.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import type { Browser, BrowserContext, ConsoleMessage, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

const WORLD = '北境王国';
const HERO = '林雾';
const ESCAPED_TITLE = '<伊瑟拉> & "潮汐"';
const H2 = ['时间线记录', '世界观条目', '时代', '历法节日与纪念日', '关系记录', '世界地图索引', '百科候选'];
const BLOCKED =
  '浏览器拦截了新窗口，已改为下载一个可打印 HTML 文件。打开后点击“保存为 PDF”即可。移动端更建议使用 Word 导出。';

/** Counts the page's print requests instead of printing (headless Chromium has no dialog). */
const COUNT_PRINTS = () => {
  (window as unknown as { __prints: number }).__prints = 0;
  window.print = () => {
    (window as unknown as { __prints: number }).__prints += 1;
  };
};

describe('world outcomes', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let emptyWorldId: string;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lorekeep-outcomes-'));
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };
  // Security-policy refusals and errors, from every page of the context (the print window included).
  const faults: string[] = [];
  const watch = (message: ConsoleMessage) => {
    const text = message.text();
    if (message.type() === 'error' || /Content Security Policy|Refused to/i.test(text)) faults.push(`${message.type()}: ${text}`);
  };

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    context.on('console', watch);
    context.on('page', (p) => p.on('pageerror', (e) => faults.push(`pageerror: ${e.message}`)));
    await context.addInitScript(COUNT_PRINTS);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: WORLD } })).id;
    const modules = await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId });
    const people = modules.find((m) => m.name === '人物') ?? modules[0];
    for (const [id, title] of [
      ['e_hero', HERO],
      ['e_friend', ESCAPED_TITLE],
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
    emptyWorldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '空白之地' } })).id;
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
    fs.rmSync(work, { recursive: true, force: true });
  });

  const openOutcomes = async (id = worldId) => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${id}/outcomes`);
    await page.getByTestId('outcomes-dossier').waitFor();
    return page;
  };

  it('shows the summary and the cards, and exports the dossier as Word', async () => {
    // A new world starts with writing and the check switched off; here every card's feature is on.
    await rpc('worldRepository.updateWorldFeatureSettings', { id: worldId, settings: { timeline: true, writing: true, consistency: true } });
    const page = await openOutcomes();
    await expect(page.getByTestId('outcomes-entry-count').textContent()).resolves.toBe('2 项设定');
    await expect(page.getByTestId('outcomes-relation-count').textContent()).resolves.toBe('1 条关系');
    await expect(page.getByTestId('outcomes-empty').count()).resolves.toBe(0);
    await expect(page.getByRole('link', { name: '进入时间线' }).getAttribute('href')).resolves.toBe(`/world/${worldId}/timeline`);
    await expect(page.getByRole('link', { name: '生成写作上下文' }).getAttribute('href')).resolves.toBe(`/world/${worldId}/writing`);
    await expect(page.getByRole('link', { name: '检查当前世界' }).getAttribute('href')).resolves.toBe(`/world/${worldId}/consistency`);
    await expect(page.getByRole('link', { name: '整理分享内容' }).getAttribute('href')).resolves.toBe(`/app/share?worldId=${worldId}`);
    await expect(page.getByRole('link', { name: '管理功能与数据' }).getAttribute('href')).resolves.toBe(`/world/${worldId}/settings`);
    await page.getByTestId('world-export').waitFor();
    await shot(page, 'world-outcomes-zh.png');

    const [download, response] = await Promise.all([
      page.waitForEvent('download'),
      page.waitForResponse((r) => r.url().endsWith(`/rpc/readable-documents/${worldId}/word`)),
      page.getByTestId('outcomes-export-word').click(),
    ]);
    expect(download.suggestedFilename()).toBe(`${WORLD}-world-document.doc`);
    expect(response.headers()['content-type']).toBe('application/msword;charset=utf-8');
    expect(response.headers()['content-disposition']).toBe(
      `attachment; filename="world-document.doc"; filename*=UTF-8''${encodeURIComponent(`${WORLD}-world-document.doc`)}`,
    );
    await page.getByText('世界档案已生成').waitFor();
    await page.getByText('已生成可继续编辑的 Word 文档。').waitFor();
    const doc = path.join(work, 'dossier.doc');
    await download.saveAs(doc);

    // libxml2's HTML reader: the root's namespaces, the title, the h2 headings, a title as text.
    const xpath = (expr: string) =>
      execFileSync('xmllint', ['--html', '--xpath', expr, doc], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).replace(/\n$/, '');
    expect(xpath('string(/html/@*[name()="xmlns:o"])')).toBe('urn:schemas-microsoft-com:office:office');
    expect(xpath('string(/html/@*[name()="xmlns:w"])')).toBe('urn:schemas-microsoft-com:office:word');
    expect(xpath('string(/html/@*[name()="xmlns"])')).toBe('http://www.w3.org/TR/REC-html40');
    expect(xpath('string(/html/head/title)')).toBe(`${WORLD} - 世界观文档`);
    const h2 = H2.map((_, i) => xpath(`string((//h2)[${i + 1}])`));
    expect(h2).toEqual(H2);
    expect(xpath('count(//h2)')).toBe(String(H2.length));
    expect(xpath(`count(//*[contains(@class, "entry-title")][normalize-space(.)='${ESCAPED_TITLE}'])`)).toBe('1');
    expect(fs.readFileSync(doc, 'utf8')).toContain('&lt;伊瑟拉&gt; &amp; &quot;潮汐&quot;');

    // Python's own HTML parser finds the same headings in the same order.
    const python = `
import json, sys
from html.parser import HTMLParser
class Headings(HTMLParser):
    def __init__(self):
        super().__init__(); self.inside = False; self.found = []
    def handle_starttag(self, tag, attrs):
        if tag == 'h2': self.inside = True; self.found.append('')
    def handle_endtag(self, tag):
        if tag == 'h2': self.inside = False
    def handle_data(self, data):
        if self.inside: self.found[-1] += data
p = Headings(); p.feed(open(sys.argv[1], encoding='utf-8').read()); print(json.dumps([h.strip() for h in p.found], ensure_ascii=False))
`;
    expect(JSON.parse(execFileSync('python3', ['-c', python, doc], { encoding: 'utf8' }))).toEqual(H2);
    await page.close();
  });

  it('opens the print page in a new window that prints once, and Chromium prints it to a PDF', async () => {
    const page = await openOutcomes();
    const before = faults.length;
    const [popup] = await Promise.all([context.waitForEvent('page'), page.getByTestId('outcomes-export-pdf').click()]);
    await popup.waitForLoadState('load');
    expect(new URL(popup.url()).pathname).toMatch(/^\/print-pages\/[0-9a-f]{64}$/);
    await page.getByText('已打开可保存为 PDF 的阅读页面。').waitFor();
    const toolbar = popup.locator('.lk-print-toolbar');
    await toolbar.waitFor();
    await expect(toolbar.textContent()).resolves.toContain(`${WORLD}-world-document.pdf`);
    await expect(toolbar.textContent()).resolves.toContain('如果没有自动弹出打印窗口，可以点击右侧按钮。');
    await expect(popup.title()).resolves.toBe(`${WORLD}-world-document.pdf`);
    await expect(popup.evaluate(() => window.opener)).resolves.toBeNull();
    // The automatic print comes 350 ms after load, once.
    await popup.waitForFunction(() => (window as unknown as { __prints: number }).__prints > 0);
    await popup.waitForTimeout(800);
    await expect(popup.evaluate(() => (window as unknown as { __prints: number }).__prints)).resolves.toBe(1);
    // The toolbar's button asks again.
    await popup.getByRole('button', { name: '保存为 PDF' }).click();
    await expect(popup.evaluate(() => (window as unknown as { __prints: number }).__prints)).resolves.toBe(2);
    await shot(popup, 'world-outcomes-print-page.png');

    const pdf = path.join(work, 'dossier.pdf');
    await popup.emulateMedia({ media: 'print' });
    await popup.pdf({ path: pdf, format: 'A4' });
    // NFKC folds the Kangxi radical code points some CJK fonts give their ideographs in the text layer.
    const text = execFileSync('pdftotext', ['-enc', 'UTF-8', pdf, '-'], { encoding: 'utf8' }).normalize('NFKC');
    expect(text).toContain(WORLD);
    expect(text).toContain('人物');
    expect(text).toContain('世界观条目');
    expect(text).toContain(HERO);
    expect(text).not.toContain('保存为 PDF');
    expect(text).not.toContain('如果没有自动弹出打印窗口');
    expect(faults.slice(before)).toEqual([]);
    await popup.close();
    await page.close();
  });

  it('on a phone-sized window the print page waits for the button and says so', async () => {
    const phone = await signedInContext(browser, program, { viewport: { width: 390, height: 844 } });
    await phone.addInitScript(COUNT_PRINTS);
    const page = await phone.newPage();
    await page.goto(`${program.origin}/world/${worldId}/outcomes`);
    await page.getByTestId('outcomes-dossier').waitFor();
    await shot(page, 'world-outcomes-phone-zh.png');
    const [popup] = await Promise.all([phone.waitForEvent('page'), page.getByTestId('outcomes-export-pdf').click()]);
    await popup.waitForLoadState('load');
    await expect(popup.locator('.lk-print-toolbar').textContent()).resolves.toContain(
      '移动端已关闭自动打印，建议点按钮手动保存，或改用 Word 导出。',
    );
    await popup.waitForTimeout(1000);
    await expect(popup.evaluate(() => (window as unknown as { __prints: number }).__prints)).resolves.toBe(0);
    await popup.getByRole('button', { name: '保存为 PDF' }).click();
    await expect(popup.evaluate(() => (window as unknown as { __prints: number }).__prints)).resolves.toBe(1);
    await phone.close();
  });

  it('downloads the print page and says why when no window opens', async () => {
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.open = () => null;
    });
    await page.goto(`${program.origin}/world/${worldId}/outcomes`);
    await page.getByTestId('outcomes-dossier').waitFor();
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId('outcomes-export-pdf').click()]);
    expect(download.suggestedFilename()).toBe(`${WORLD}-world-document.html`);
    await expect.poll(() => alerts).toEqual([BLOCKED]);
    const file = path.join(work, 'fallback.html');
    await download.saveAs(file);
    const html = fs.readFileSync(file, 'utf8');
    // Opened from disk there is no server: the print script travels inside the file.
    expect(html).toContain('lk-print-toolbar');
    expect(html).not.toContain('src="/print-page.js"');
    expect(html).toContain("getElementById('lk-print-button')");
    await page.close();
  });

  it('ignores a click on either export while one runs', async () => {
    const page = await openOutcomes();
    const asked: string[] = [];
    await page.route('**/rpc/readable-documents/**', async (route) => {
      asked.push(new URL(route.request().url()).pathname);
      await new Promise((r) => setTimeout(r, 800));
      await route.continue();
    });
    const downloaded = page.waitForEvent('download');
    await page.getByTestId('outcomes-export-word').click();
    await page.locator('[data-testid=outcomes-export-word].ant-btn-loading').waitFor();
    await page.getByTestId('outcomes-export-pdf').click();
    await downloaded;
    await page.getByText('已生成可继续编辑的 Word 文档。').waitFor();
    expect(asked).toEqual([`/rpc/readable-documents/${worldId}/word`]);
    expect(context.pages().filter((p) => p.url().includes('/print-pages/'))).toEqual([]);
    await page.close();
  });

  it('says the export failed when the core cannot make the document', async () => {
    const page = await openOutcomes();
    // The request names a world the program does not have: the core answers WORLD_NOT_FOUND.
    const answers: number[] = [];
    page.on('response', (r) => {
      if (r.url().includes('/rpc/readable-documents/')) answers.push(r.status());
    });
    await page.route('**/rpc/readable-documents/**', (route) =>
      route.continue({ url: route.request().url().replace(`/readable-documents/${worldId}/`, '/readable-documents/world_gone/') }),
    );
    await page.getByTestId('outcomes-export-pdf').click();
    await page.getByText('导出失败').waitFor();
    await page.getByText('世界档案暂时无法生成，请刷新页面后重试。').waitFor();
    expect(answers).toEqual([422]);
    expect(context.pages().filter((p) => p.url().includes('/print-pages/'))).toEqual([]);
    await expect(page.getByTestId('outcomes-export-pdf').isEnabled()).resolves.toBe(true);
    await page.close();
  });

  it('prompts a world without entries and follows the feature switches', async () => {
    await rpc('worldRepository.updateWorldFeatureSettings', { id: emptyWorldId, settings: { timeline: false, writing: false, consistency: false } });
    const page = await openOutcomes(emptyWorldId);
    await page.getByText('先保存一项真实设定').waitFor();
    await expect(page.getByRole('link', { name: '创建第一位角色' }).last().getAttribute('href')).resolves.toBe(`/world/${emptyWorldId}/first-role`);
    await expect(page.getByTestId('outcomes-entry-count').textContent()).resolves.toBe('0 项设定');
    await expect(page.getByTestId('outcomes-export-pdf').isDisabled()).resolves.toBe(true);
    await expect(page.getByTestId('outcomes-export-word').isDisabled()).resolves.toBe(true);
    const settings = `/world/${emptyWorldId}/settings`;
    for (const label of ['先打开时间线', '先打开写作辅助', '先打开设定检查']) {
      await expect(page.getByRole('link', { name: label }).getAttribute('href')).resolves.toBe(settings);
    }
    await shot(page, 'world-outcomes-empty-zh.png');
    await page.close();
  });

  it('reads in English', async () => {
    const page = await context.newPage();
    await page.addInitScript(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.goto(`${program.origin}/world/${worldId}/outcomes`);
    await page.getByText('World Dossier').first().waitFor();
    await page.getByRole('button', { name: 'Export PDF' }).waitFor();
    await page.getByRole('button', { name: 'Export Word' }).waitFor();
    await expect(page.getByTestId('outcomes-entry-count').textContent()).resolves.toBe('2 entries');
    await expect(page.getByTestId('outcomes-relation-count').textContent()).resolves.toBe('1 relation');
    await page.getByRole('link', { name: 'Open the Timeline' }).waitFor();
    await shot(page, 'world-outcomes-en.png');
    await page.getByTestId('outcomes-export-word').click();
    await page.getByText('A Word document you can keep editing has been created.').waitFor();
    await page.goto(`${program.origin}/world/${emptyWorldId}/outcomes`);
    await page.getByText('Save a first real setting').waitFor();
    await shot(page, 'world-outcomes-empty-en.png');
    await page.close();
  });
});
