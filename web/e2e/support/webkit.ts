// WebKitGTK, the desktop's engine: its MiniBrowser driven by WebKitWebDriver (plain WebDriver over
// HTTP) on a virtual display, for the journeys that must hold in WebKit as well as in Chromium.
import { spawn, type ChildProcess } from 'node:child_process';
import net from 'node:net';

const MINI_BROWSER = process.env.WEBKIT_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

export interface WebKitPage {
  goto(url: string): Promise<void>;
  /** Runs a script body in the page (`return …`) and answers its value. */
  run<T>(script: string): Promise<T>;
  /** Waits until the script answers true; fails with the page's text when it never does. */
  until(script: string, what: string, timeoutMs?: number): Promise<void>;
  close(): Promise<void>;
}

function freePort(): Promise<number> {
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

export async function launchWebKit(): Promise<WebKitPage> {
  const port = await freePort();
  // Its own process group, so the display server started for it goes with it.
  const driver: ChildProcess = spawn('xvfb-run', ['-a', 'WebKitWebDriver', `--port=${port}`], {
    stdio: ['ignore', 'ignore', 'pipe'],
    detached: true,
  });
  let log = '';
  driver.stderr?.on('data', (chunk: Buffer) => (log = (log + chunk.toString()).slice(-4000)));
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
    const session = await command<{ sessionId: string }>('POST', '/session', {
      capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: MINI_BROWSER, args: ['--automation'] } } },
    });
    const at = `/session/${session.sessionId}`;
    const run = <T>(script: string) => command<T>('POST', `${at}/execute/sync`, { script, args: [] });
    return {
      goto: (url) => command('POST', `${at}/url`, { url }),
      run,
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
