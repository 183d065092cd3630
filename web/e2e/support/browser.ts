// Debian's Chromium driven by playwright-core, headless, with nothing reaching outside hosts.
import { chromium, type Browser, type BrowserContext, type BrowserContextOptions } from 'playwright-core';
import type { RunningProgram } from './program';

/**
 * The journeys read the interface's Chinese texts, and the interface starts in the system language,
 * so every context defaults to a Chinese locale unless a test asks for another.
 */
export async function launchBrowser(): Promise<Browser> {
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  const newContext = browser.newContext.bind(browser);
  browser.newContext = (options: BrowserContextOptions = {}) => newContext({ locale: 'zh-CN', ...options });
  browser.newPage = async (options: BrowserContextOptions = {}) => {
    const context = await browser.newContext(options);
    const page = await context.newPage();
    page.once('close', () => void context.close().catch(() => undefined));
    return page;
  };
  return browser;
}

/**
 * A context whose pages can use the program: the printed address hands the session token to the
 * page, which keeps it in the origin's storage for every later page of the context.
 */
export async function signedInContext(
  browser: Browser,
  program: RunningProgram,
  options: BrowserContextOptions = { viewport: { width: 1280, height: 900 } },
): Promise<BrowserContext> {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  await page.goto(program.address);
  // The version is the library's first answer from the program: the token has been kept by then.
  await page.getByTestId('app-version').waitFor();
  await page.close();
  return context;
}
