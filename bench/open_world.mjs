// Opening the 20 000-entry benchmark world in the real program with Debian's Chromium: the bytes the
// page moves and the time until the overview and the entry list's first rows show. Run by hand:
//
//   node bench/open_world.mjs [DATA_DIR]
//
// It fills DATA_DIR (default /tmp/lorekeep-open-world) with the world through build/bench/bench_world_folder
// when the folder does not hold it yet, starts build/lorekeep on it, signs a browser in, then opens
// the world's overview and its entry list, each in a fresh tab of the signed-in browser. Every
// response is counted with the bytes it took on the wire (headers and body, as the browser's network
// log reports them); answers from the browser's cache move nothing and are counted apart.
import { spawn, execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');
const dataDir = process.argv[2] ?? '/tmp/lorekeep-open-world';
const program = process.env.LOREKEEP_BIN ?? path.join(root, 'build/lorekeep');
const maker = path.join(root, 'build/bench/bench_world_folder');

function startProgram() {
  const child = spawn(program, ['serve', '--port', '0', '--no-open', '--data-dir', dataDir], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed:\n${output}`)), 30_000);
    const onData = (chunk) => {
      output += chunk.toString();
      const match = /serving on (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve({ child, address: match[1], started: performance.now() });
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (chunk) => (output += chunk.toString()));
    child.on('exit', (code) => reject(new Error(`program exited with ${code}:\n${output}`)));
  });
}

/** Opens the address in a fresh tab and waits for the selector; counts what the tab's requests moved. */
async function measure(context, url, selector) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const requests = new Map();
  cdp.on('Network.responseReceived', (e) => {
    requests.set(e.requestId, { url: e.response.url, cached: e.response.fromDiskCache || e.response.fromPrefetchCache, bytes: 0 });
  });
  cdp.on('Network.requestServedFromCache', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.cached = true;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.bytes = e.encodedDataLength;
  });
  await page.goto(url, { waitUntil: 'commit' });
  // Checked on every animation frame in the page and timed by the page's own clock from the start of
  // its navigation: a locator's wait polls up to half a second apart and would add that to the figure.
  const handle = await page.waitForFunction(
    (sel) => {
      const node = document.querySelector(sel);
      if (!node) return false;
      const box = node.getBoundingClientRect();
      return box.width > 0 && box.height > 0 ? performance.now() : false;
    },
    selector,
    { polling: 'raf', timeout: 30_000 },
  );
  const shown = await handle.jsonValue();
  // Requests the page sends right after it shows (a second window of rows, the event stream) count too.
  await page.waitForTimeout(1500);
  const list = [...requests.values()];
  const sum = (xs) => xs.reduce((n, r) => n + r.bytes, 0);
  const moved = list.filter((r) => !r.cached);
  const rpc = moved.filter((r) => new URL(r.url).pathname.startsWith('/rpc/'));
  const largest = [...moved].sort((a, b) => b.bytes - a.bytes).slice(0, 5);
  await page.close();
  return {
    shownMs: Math.round(shown),
    requests: list.length,
    cachedRequests: list.length - moved.length,
    bytes: sum(moved),
    rpcBytes: sum(rpc),
    largest: largest.map((r) => `${new URL(r.url).pathname} ${r.bytes}`),
  };
}

execFileSync(maker, [dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
const worldId = 'world_bench';
const running = await startProgram();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const origin = new URL(running.address).origin;
  const context = await browser.newContext({ locale: 'zh-CN', viewport: { width: 1280, height: 900 } });
  const signIn = await measure(context, running.address, '[data-testid="app-version"]');
  const base = `${origin}/world/${encodeURIComponent(worldId)}`;
  const overview = await measure(context, base, '.lk-stat-card .lk-stat-value');
  const list = await measure(context, `${base}/entries`, '.lk-entry-title');
  const report = { worldId, dataDir, signIn, overview, entryList: list };
  console.log(JSON.stringify(report, null, 2));
  console.log(
    `overview: ${overview.shownMs} ms, ${(overview.bytes / 1024).toFixed(1)} KiB moved (${(overview.rpcBytes / 1024).toFixed(1)} KiB of it RPC); ` +
      `entry list: ${list.shownMs} ms, ${(list.bytes / 1024).toFixed(1)} KiB moved (${(list.rpcBytes / 1024).toFixed(1)} KiB of it RPC)`,
  );
  await context.close();
} finally {
  await browser.close();
  running.child.kill('SIGTERM');
}
