// Map editor in the browser, end to end over the real program: a map with 2 000 features is made
// through the RPC API, opened in Debian's Chromium, panned by dragging and zoomed with Ctrl + wheel
// for a few seconds each while every animation frame's time is recorded; then a map over a 15 MB
// image is opened and timed until its picture is decoded. Run by hand from the checkout:
//   node bench/map_editor_bench.mjs            (LOREKEEP_BIN, CHROMIUM_PATH override the defaults)
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');
const FEATURES = Number(process.env.MAP_BENCH_FEATURES ?? 2000);
const SECONDS = Number(process.env.MAP_BENCH_SECONDS ?? 4);

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return ~c >>> 0;
}

/** A PNG of width × height; noisy pixels make it as large as its raw size. */
function png(width, height, noisy) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 2;
  const stride = width * 3 + 1;
  const rows = noisy ? crypto.randomBytes(stride * height) : Buffer.alloc(stride * height, 0xd8);
  for (let y = 0; y < height; y++) rows[y * stride] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows, { level: noisy ? 0 : 6 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

async function startProgram() {
  const bin = process.env.LOREKEEP_BIN ?? path.join(root, 'build/lorekeep');
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'lorekeep-map-bench-'));
  const child = spawn(bin, ['serve', '--port', '0', '--no-open', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const address = await new Promise((resolve, reject) => {
    const onData = (chunk) => {
      output += chunk.toString();
      const m = /serving on (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/.exec(output);
      if (m) resolve(m[1]);
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.on('exit', (code) => reject(new Error(`program exited with ${code}:\n${output}`)));
  });
  const url = new URL(address);
  const token = url.searchParams.get('token');
  const rpc = async (operation, args) => {
    const r = await fetch(`${url.origin}/rpc/${operation}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': token },
      body: JSON.stringify(args),
    });
    const body = await r.json();
    if (!r.ok) throw new Error(`${operation}: ${JSON.stringify(body.error)}`);
    return body.result;
  };
  const stop = async () => {
    child.kill('SIGTERM');
    await new Promise((r) => child.once('exit', r));
    fs.rmSync(dataDir, { recursive: true, force: true });
  };
  return { address, origin: url.origin, rpc, stop };
}

function stats(deltas) {
  const s = [...deltas].sort((a, b) => a - b);
  const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
  return {
    frames: s.length,
    median: at(0.5).toFixed(1),
    p95: at(0.95).toFixed(1),
    max: s[s.length - 1].toFixed(1),
    over50: s.filter((d) => d > 50).length,
  };
}

/** Runs the interaction while the page records the time between animation frames. */
async function frameTimes(page, interact) {
  await page.evaluate(() => {
    const w = window;
    w.__frames = [];
    let last = performance.now();
    const tick = (t) => {
      w.__frames.push(t - last);
      last = t;
      if (w.__recording) requestAnimationFrame(tick);
    };
    w.__recording = true;
    requestAnimationFrame(tick);
  });
  await interact();
  return page.evaluate(() => {
    window.__recording = false;
    return window.__frames.slice(1);
  });
}

async function main() {
  const program = await startProgram();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const world = await program.rpc('worldLibrary.createWorld', { input: { name: '测绘世界' } });
    const W = 4000, H = 3000;
    const small = png(W, H, false);
    const made = await program.rpc('worldMaps.createMapFromUpload', {
      worldId: world.id, fileName: 'atlas.png', mimeType: 'image/png', base64: small.toString('base64'), width: W, height: H, name: '大图',
    });
    const mapId = made.map.id, layerId = made.layer.id;
    const kinds = ['point', 'line', 'polygon'];
    const t0 = performance.now();
    for (let i = 0; i < FEATURES; i++) {
      const featureType = kinds[i % 3];
      const x = 40 + ((i * 97) % (W - 200)), y = 40 + ((i * 61) % (H - 200));
      const points = featureType === 'point' ? [[x, y]] : featureType === 'line' ? [[x, y], [x + 60, y + 20], [x + 120, y - 10]] : [[x, y], [x + 80, y], [x + 90, y + 70], [x, y + 60]];
      await program.rpc('worldMaps.createFeature', {
        worldId: world.id, mapId, layerId, featureType, semanticType: featureType === 'line' ? 'road' : 'city', name: `地点 ${i + 1}`, points,
      });
    }
    console.log(`made ${FEATURES} features through the RPC API in ${((performance.now() - t0) / 1000).toFixed(1)} s`);

    const context = await browser.newContext({ viewport: { width: 1440, height: 900 }, locale: 'zh-CN' });
    const page = await context.newPage();
    await page.goto(program.address);
    await page.getByTestId('app-version').waitFor();
    const openStart = performance.now();
    await page.goto(`${program.origin}/world/${world.id}/map/${mapId}/edit`);
    await page.waitForFunction((n) => document.querySelectorAll('[data-testid="map-overlay"] [data-feature-id]').length === n, FEATURES, { timeout: 60_000 });
    console.log(`editor shows ${FEATURES} features ${(performance.now() - openStart).toFixed(0)} ms after navigation`);
    // Start from a view that shows many features at once.
    for (let i = 0; i < 5; i++) await page.getByRole('button', { name: '−' }).click();
    await page.waitForTimeout(500);

    const box = await page.getByTestId('map-viewport').boundingBox();
    const cx = box.x + box.width / 2, cy = box.y + box.height / 2;
    const pan = await frameTimes(page, async () => {
      await page.mouse.move(cx, cy);
      await page.mouse.down();
      const end = performance.now() + SECONDS * 1000;
      for (let i = 0; performance.now() < end; i++) {
        const a = i / 20;
        await page.mouse.move(cx + Math.cos(a) * 220, cy + Math.sin(a) * 160);
      }
      await page.mouse.up();
    });
    const zoom = await frameTimes(page, async () => {
      await page.keyboard.down('Control');
      const end = performance.now() + SECONDS * 1000;
      for (let i = 0; performance.now() < end; i++) {
        await page.mouse.move(cx + ((i * 37) % 200) - 100, cy + ((i * 23) % 160) - 80);
        await page.mouse.wheel(0, Math.floor(i / 12) % 2 === 0 ? -100 : 100);
      }
      await page.keyboard.up('Control');
    });
    console.log(`pan  (drag, ${SECONDS} s):        frame ms`, stats(pan));
    console.log(`zoom (Ctrl + wheel, ${SECONDS} s): frame ms`, stats(zoom));
    await page.close();

    // A 15 MB picture: noisy pixels stored without compression.
    const big = png(2500, 2000, true);
    const bigMap = await program.rpc('worldMaps.createMapFromUpload', {
      worldId: world.id, fileName: 'big.png', mimeType: 'image/png', base64: big.toString('base64'), width: 2500, height: 2000, name: '巨幅',
    });
    const times = [];
    const phases = [];
    for (let run = 0; run < 3; run++) {
      const p = await context.newPage();
      const start = performance.now();
      await p.goto(`${program.origin}/world/${world.id}/map/${bigMap.map.id}/edit`);
      await p.waitForFunction(() => {
        const img = document.querySelector('[data-testid="map-viewport"] img');
        return img instanceof HTMLImageElement && img.complete && img.naturalWidth === 2500;
      }, undefined, { timeout: 30_000, polling: 'raf' });
      await p.evaluate(() => document.querySelector('[data-testid="map-viewport"] img').decode());
      times.push(performance.now() - start);
      // Where the time went: the page's own start, the picture's transfer, and the rest (decoding).
      phases.push(await p.evaluate(() => {
        const nav = performance.getEntriesByType('navigation')[0];
        const image = performance.getEntriesByType('resource').find((e) => e.name.includes('/rpc/map-images/'));
        return { pageLoaded: Math.round(nav.loadEventEnd), imageRequested: Math.round(image?.startTime ?? -1), imageReceived: Math.round(image?.responseEnd ?? -1), decoded: Math.round(performance.now()) };
      }));
      await p.close();
    }
    console.log(`15 MB map (${(big.length / 1048576).toFixed(2)} MiB PNG) open to decoded picture, ms:`, times.map((t) => t.toFixed(0)).join(', '));
    console.log('  phases (ms since navigation):', phases);
  } finally {
    await browser.close();
    await program.stop();
  }
}

await main();
