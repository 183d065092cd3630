// WebKitGTK, the desktop's engine, driven by WebKitWebDriver (plain WebDriver over HTTP) on a virtual
// display: its MiniBrowser for the journeys that must hold in WebKit as well as in Chromium, or the
// program's own desktop window for the journeys that must hold there.
import { spawn, type ChildProcess } from 'node:child_process';
import net from 'node:net';

const MINI_BROWSER = process.env.WEBKIT_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export interface WebKitPage {
  goto(url: string): Promise<void>;
  /** Runs a script body in the page (`return …`) and answers its value. */
  run<T>(script: string): Promise<T>;
  /** Waits until the script answers true; fails with the page's text when it never does. */
  until(script: string, what: string, timeoutMs?: number): Promise<void>;
  /** The current address. */
  url(): Promise<string>;
  /** A PNG of what the view shows. */
  screenshot(): Promise<Buffer>;
  /** The element a CSS selector finds first, as a WebDriver element reference. */
  find(selector: string): Promise<WebKitElement>;
  click(element: WebKitElement): Promise<void>;
  /** Types into the element as keyboard input (WebDriver's send keys). */
  type(element: WebKitElement, text: string): Promise<void>;
  /** WebDriver input actions (pointer, wheel, keys), delivered by the engine as real input events. */
  perform(actions: object[]): Promise<void>;
  close(): Promise<void>;
}

export type WebKitElement = Record<string, string>;

export interface WebKitOptions {
  /** The browser the driver starts, with its arguments: MiniBrowser by default. */
  binary?: string;
  args?: string[];
  /** More environment for the driver, and so for the browser it starts. */
  env?: Record<string, string>;
  /** The driver's and the browser's own output, as it comes. */
  onOutput?: (text: string) => void;
}

/** A loopback port nothing listens on right now. */
export function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address() as net.AddressInfo;
      server.close(() => resolve(port));
    });
  });
}

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export async function launchWebKit(options: WebKitOptions = {}): Promise<WebKitPage> {
  const port = await freePort();
  // Its own process group, so the display server started for it goes with it. The screen holds the
  // desktop window at its default size.
  const driver: ChildProcess = spawn('xvfb-run', ['-a', '-s', '-screen 0 1920x1080x24', 'WebKitWebDriver', `--port=${port}`], {
    stdio: ['ignore', 'pipe', 'pipe'],
    detached: true,
    env: { ...process.env, ...options.env },
  });
  let log = '';
  const onOutput = (chunk: Buffer) => {
    const text = chunk.toString();
    log = (log + text).slice(-4000);
    options.onOutput?.(text);
  };
  driver.stdout?.on('data', onOutput);
  driver.stderr?.on('data', onOutput);
  const base = `http://127.0.0.1:${port}`;
  const stopDriver = () => {
    if (driver.exitCode === null && driver.pid) process.kill(-driver.pid, 'SIGTERM');
  };

  async function command<T>(method: string, path: string, body?: unknown): Promise<T> {
    const res = await fetch(base + path, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = (await res.json()) as { value: T };
    if (!res.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  try {
    for (let ready = false, tries = 0; !ready; tries++) {
      if (tries > 100) throw new Error(`WebKitWebDriver did not start:\n${log}`);
      await pause(100);
      ready = await command<{ ready: boolean }>('GET', '/status').then((s) => s.ready, () => false);
    }
    const browser = { binary: options.binary ?? MINI_BROWSER, args: options.args ?? ['--automation'] };
    const session = await command<{ sessionId: string }>('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': browser } },
    });
    const at = `/session/${session.sessionId}`;
    const run = <T>(script: string) => command<T>('POST', `${at}/execute/sync`, { script, args: [] });
    return {
      goto: (url) => command('POST', `${at}/url`, { url }),
      run,
      url: () => command<string>('GET', `${at}/url`),
      screenshot: async () => Buffer.from(await command<string>('GET', `${at}/screenshot`), 'base64'),
      find: (selector) => command<WebKitElement>('POST', `${at}/element`, { using: 'css selector', value: selector }),
      click: async (element) => {
        await command('POST', `${at}/element/${Object.values(element)[0]}/click`, {});
      },
      type: async (element, text) => {
        await command('POST', `${at}/element/${Object.values(element)[0]}/value`, { text });
      },
      perform: async (actions) => {
        await command('POST', `${at}/actions`, { actions });
        await command('DELETE', `${at}/actions`);
      },
      async until(script, what, timeoutMs = 20_000) {
        const end = Date.now() + timeoutMs;
        while (!(await run<boolean>(script))) {
          if (Date.now() > end) {
            const text = await run<string>('return document.body ? document.body.innerText : ""');
            throw new Error(`WebKit: ${what} did not happen; the page reads:\n${text.slice(0, 800)}`);
          }
          await pause(200);
        }
      },
      async close() {
        await command('DELETE', at).catch(() => undefined);
        stopDriver();
      },
    };
  } catch (error) {
    stopDriver();
    throw error;
  }
}
