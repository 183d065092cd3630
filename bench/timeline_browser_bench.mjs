// The timeline in a real browser with 5 000 dated entries: the program is started on a fresh data
// folder, the world is written through its RPC, the page is opened in Debian's Chromium, then the river
// is zoomed with Ctrl+wheel, panned with Shift+wheel and dragged with the mouse for a few seconds while
// the page records every animation frame and every timeline request. Prints frame times (median, p95,
// max, frames over 50 ms) and requests per frame for each phase.
//
// Run by hand after a build:  node bench/timeline_browser_bench.mjs [path/to/lorekeep]
// (ENTRIES=5000 SECONDS=4 CHROMIUM_PATH=/usr/bin/chromium can be set in the environment.)
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const { chromium } = createRequire(path.join(root, 'web/package.json'))('playwright-core');
const program = process.argv[2] ?? path.join(root, 'build/lorekeep');
const ENTRIES = Number(process.env.ENTRIES ?? 5000);
const SECONDS = Number(process.env.SECONDS ?? 4);

// The default calendar: twelve months of 30 days, year 0 starting on day 0.
const dayOf = (year, month, dayOfMonth) => year * 360 + (month - 1) * 30 + (dayOfMonth - 1);

async function startProgram() {
  const dataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'lorekeep-timeline-bench-'));
  const child = spawn(program, ['serve', '--port', '0', '--no-open', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  let output = '';
  const address = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed:\n${output}`)), 15_000);
    const onData = (chunk) => {
      output += chunk.toString();
      const match = /serving on (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', (chunk) => (output += chunk.toString()));
    child.on('exit', (code) => reject(new Error(`program exited with ${code}:\n${output}`)));
  });
  const url = new URL(address);
  return { child, address, origin: url.origin, token: url.searchParams.get('token'), dataDir };
}

async function rpc(p, operation, args) {
  const res = await fetch(`${p.origin}/rpc/${operation}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': p.token },
    body: JSON.stringify(args),
  });
  const body = await res.json();
  if (!res.ok) throw new Error(`${operation}: ${JSON.stringify(body.error)}`);
  return body.result;
}

// A deterministic world: events over 600 years with every importance, some highlighted, one in ten a
// period of up to 30 years, a few sharing a day so that lanes and clusters form.
async function makeWorld(p) {
  const worldId = (await rpc(p, 'worldLibrary.createWorld', { input: { name: '万年纪' } })).id;
  await rpc(p, 'calendarPage.load', { worldId });
  const now = new Date().toISOString();
  const fields = [
    { id: 'field_when', key: 'when', label: '发生时间', type: 'worldDate', order: 1, timeline: true },
    { id: 'field_span', key: 'span', label: '持续时期', type: 'worldDateRange', order: 2, timeline: true },
  ];
  const modules = [
    ['module_events', '大事', 'event'],
    ['module_people', '人物', 'character'],
    ['module_places', '地点', 'location'],
  ];
  for (const [id, name, tone] of modules)
    await rpc(p, 'moduleRepository.create', {
      module: { id, worldId, name, colorTone: tone, icon: 'calendar', sortOrder: 1, fields, createdAt: now, updatedAt: now },
    });
  const importances = ['primary', 'secondary', 'secondary', 'tertiary', 'tertiary', 'none', 'none', 'none'];
  let seed = 7;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  const jobs = [];
  for (let i = 0; i < ENTRIES; i++) {
    const year = Math.floor(random() * 600) - 100;
    const start = dayOf(year, 1 + Math.floor(random() * 12), 1 + Math.floor(random() * 30));
    const isRange = i % 10 === 0;
    const fieldValues = isRange
      ? {
          span: {
            type: 'world_date_range',
            start: { type: 'world_date', absoluteDay: String(start), precision: 'exact_day', confidence: 'confirmed' },
            end: { type: 'world_date', absoluteDay: String(start + Math.floor(random() * 30 * 360)), precision: 'exact_day', confidence: 'confirmed' },
          },
        }
      : { when: { type: 'world_date', absoluteDay: String(start), precision: 'exact_day', confidence: 'confirmed' } };
    jobs.push({
      id: `entry_bench_${i}`,
      worldId,
      moduleId: modules[i % modules.length][0],
      title: `事件 ${i}`,
      summary: `第 ${i} 条记录的摘要。`,
      tags: [],
      timelineImportance: importances[i % importances.length],
      timelineHighlighted: i % 97 === 0,
      fieldValues,
      createdAt: now,
      updatedAt: now,
    });
  }
  for (let k = 0; k < jobs.length; k += 16)
    await Promise.all(jobs.slice(k, k + 16).map((entry) => rpc(p, 'entryRepository.create', { entry })));
  return worldId;
}

// Installed before the page's own scripts: counts animation frames and the timeline's requests.
function recorder() {
  const w = window;
  w.__bench = { frames: [], requests: [], durations: [], recording: false };
  const tick = (t) => {
    if (w.__bench.recording) w.__bench.frames.push(t);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  const original = w.fetch.bind(w);
  w.fetch = (input, init) => {
    const url = typeof input === 'string' ? input : input.url;
    if (!w.__bench.recording || !/\/rpc\/timeline\./.test(url)) return original(input, init);
    const started = performance.now();
    w.__bench.requests.push(started);
    const answer = original(input, init);
    answer.then(() => w.__bench.durations.push(performance.now() - started), () => undefined);
    return answer;
  };
}

function summarise(name, frames, requests, durations) {
  const gaps = [];
  for (let k = 1; k < frames.length; k++) gaps.push(frames[k] - frames[k - 1]);
  const sorted = [...gaps].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] ?? 0;
  // Requests started within one frame interval: the most any frame saw.
  let perFrameMax = 0;
  for (let k = 1; k < frames.length; k++) {
    const n = requests.filter((t) => t > frames[k - 1] && t <= frames[k]).length;
    perFrameMax = Math.max(perFrameMax, n);
  }
  return {
    phase: name,
    frames: gaps.length,
    medianMs: +at(0.5).toFixed(1),
    p95Ms: +at(0.95).toFixed(1),
    maxMs: +(sorted.at(-1) ?? 0).toFixed(1),
    over50ms: gaps.filter((g) => g > 50).length,
    requests: requests.length,
    requestsPerFrame: +(requests.length / Math.max(gaps.length, 1)).toFixed(3),
    maxRequestsInOneFrame: perFrameMax,
    // Until the answer's body is there (the page then renders it).
    requestMedianMs: +([...durations].sort((a, b) => a - b)[Math.floor(durations.length / 2)] ?? 0).toFixed(1),
  };
}

// The main thread's time by kind (script, layout, style) over a phase, from the browser's own counters.
async function metrics(cdp) {
  const { metrics: list } = await cdp.send('Performance.getMetrics');
  return Object.fromEntries(list.map((m) => [m.name, m.value]));
}

// With PROFILE=1 set: the functions that took the main thread's time in a phase, by self time.
function topFunctions(profile, count = 12) {
  const self = new Map();
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const gaps = profile.timeDeltas;
  profile.samples.forEach((id, k) => {
    const n = byId.get(id);
    const name = `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber}`;
    self.set(name, (self.get(name) ?? 0) + (gaps[k] ?? 0) / 1000);
  });
  return [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, count).map(([fn, ms]) => `${ms.toFixed(0).padStart(6)} ms  ${fn}`);
}

async function measure(page, name, drive) {
  const cdp = page.__cdp;
  if (process.env.PROFILE) {
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
  }
  const before = await metrics(cdp);
  await page.evaluate(() => {
    window.__bench.frames = [];
    window.__bench.requests = [];
    window.__bench.durations = [];
    window.__bench.recording = true;
  });
  await drive();
  // Let the last answers arrive and render inside the measurement.
  await page.waitForTimeout(300);
  const { frames, requests, durations } = await page.evaluate(() => {
    window.__bench.recording = false;
    return { frames: window.__bench.frames, requests: window.__bench.requests, durations: window.__bench.durations };
  });
  const after = await metrics(cdp);
  if (process.env.PROFILE) {
    const { profile } = await cdp.send('Profiler.stop');
    console.log(`${name}: main thread by function\n${topFunctions(profile).join('\n')}`);
  }
  const ms = (key) => Math.round((after[key] - before[key]) * 1000);
  return {
    ...summarise(name, frames, requests, durations),
    scriptMs: ms('ScriptDuration'),
    layoutMs: ms('LayoutDuration'),
    styleMs: ms('RecalcStyleDuration'),
  };
}

async function main() {
  const p = await startProgram();
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM_PATH ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  try {
    const made = performance.now();
    const worldId = await makeWorld(p);
    console.log(`world of ${ENTRIES} dated entries written in ${((performance.now() - made) / 1000).toFixed(1)} s`);
    // The server's share, without a browser: the rebuild on opening, then views of the kept source.
    const state = { viewMode: 'river', zoom: 1, centre: null };
    let t = performance.now();
    await rpc(p, 'timeline.load', { worldId, state });
    console.log(`timeline.load over HTTP: ${(performance.now() - t).toFixed(0)} ms`);
    const views = [];
    for (let k = 0; k < 5; k++) {
      t = performance.now();
      await rpc(p, 'timeline.view', { worldId, state: { ...state, zoom: 1 + k * 3, centre: 200 } });
      views.push(performance.now() - t);
    }
    console.log(`timeline.view over HTTP: ${views.map((v) => v.toFixed(0)).join(', ')} ms`);
    const context = await browser.newContext({ locale: 'zh-CN', viewport: { width: 1440, height: 900 } });
    await context.addInitScript(recorder);
    const page = await context.newPage();
    page.__cdp = await context.newCDPSession(page);
    await page.__cdp.send('Performance.enable');
    await page.goto(p.address);
    await page.getByTestId('app-version').waitFor();
    const opened = performance.now();
    await page.goto(`${p.origin}/world/${worldId}/timeline`);
    await page.getByTestId('timeline-bar').first().waitFor({ timeout: 60_000 });
    console.log(`timeline opened with its first bars in ${(performance.now() - opened).toFixed(0)} ms`);
    console.log(`bars drawn at zoom 1: ${await page.getByTestId('timeline-bar').count()}`);

    const box = await page.getByTestId('timeline-viewport').boundingBox();
    const x = box.x + box.width / 2;
    // The era band row: empty in this world, so pressing there starts a drag rather than choosing a bar.
    const y = box.y + 13;
    const until = (ms) => performance.now() + ms;
    const results = [];

    results.push(
      await measure(page, 'ctrl+wheel zoom in and out', async () => {
        const end = until(SECONDS * 1000);
        await page.mouse.move(x, y);
        await page.keyboard.down('Control');
        for (let k = 0; performance.now() < end; k++) {
          // Twenty notches in, twenty out, at the pace of a fast wheel.
          await page.mouse.wheel(0, Math.floor(k / 20) % 2 === 0 ? -100 : 100);
          await page.waitForTimeout(16);
        }
        await page.keyboard.up('Control');
      }),
    );
    console.log(`zoom after the wheel: ${await page.getByTestId('timeline-zoom').textContent()}`);
    // Pan at a closer zoom, where there is somewhere to go.
    for (let k = 0; k < 5; k++) await page.getByTestId('timeline-zoom-in').click();
    await page.waitForTimeout(500);
    console.log(`zoom for panning: ${await page.getByTestId('timeline-zoom').textContent()}, bars drawn: ${await page.getByTestId('timeline-bar').count()}`);

    results.push(
      await measure(page, 'shift+wheel pan', async () => {
        const end = until(SECONDS * 1000);
        await page.mouse.move(x, y);
        await page.keyboard.down('Shift');
        for (let k = 0; performance.now() < end; k++) {
          await page.mouse.wheel(0, Math.floor(k / 30) % 2 === 0 ? 60 : -60);
          await page.waitForTimeout(16);
        }
        await page.keyboard.up('Shift');
      }),
    );

    results.push(
      await measure(page, 'drag pan', async () => {
        const end = until(SECONDS * 1000);
        for (let k = 0; performance.now() < end; k++) {
          const direction = k % 2 === 0 ? 1 : -1;
          await page.mouse.move(x, y);
          await page.mouse.down();
          for (let s = 1; s <= 30; s++) {
            await page.mouse.move(x + direction * s * 12, y);
            await page.waitForTimeout(16);
          }
          await page.mouse.up();
          await page.waitForTimeout(100);
        }
      }),
    );
    console.log(`visible range after panning: ${await page.getByTestId('timeline-heading').textContent()}`);
    console.table(results);
    await context.close();
  } finally {
    await browser.close();
    p.child.kill('SIGTERM');
    fs.rmSync(p.dataDir, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exitCode = 1;
});
