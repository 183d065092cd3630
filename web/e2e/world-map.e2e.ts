// The world map in the browser: a small PNG uploaded becomes a map, a layer is added, a point bound to
// an entry is drawn and is still there after a reload, hiding its layer hides it, and the SVG export
// downloads the picture with the point's name; the editor is photographed in Chinese and English to
// $LOREKEEP_SHOTS when it is set.
import path from 'node:path';
import zlib from 'node:zlib';
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

function crc32(bytes: Buffer): number {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = c & 1 ? (c >>> 1) ^ 0xedb88320 : c >>> 1;
  }
  return ~c >>> 0;
}

/** A real PNG of width × height pixels in one warm colour. */
function png(width: number, height: number): Buffer {
  const chunk = (type: string, data: Buffer) => {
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
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) rows.set([216, 185 + (y % 40), 143], y * (width * 3 + 1) + 1 + x * 3);
  }
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', zlib.deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

describe('world map', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);
  const shot = async (page: Page, name: string) => {
    if (process.env.LOREKEEP_SHOTS) await page.screenshot({ path: path.join(process.env.LOREKEEP_SHOTS, name), fullPage: true });
  };

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '地图群岛' } })).id;
    const modules = await rpc<{ id: string; name: string }[]>('moduleRepository.listByWorld', { worldId });
    const place = modules.find((m) => m.name === '地点') ?? modules[0];
    await rpc('entryRepository.create', {
      entry: {
        id: 'e_port', worldId, moduleId: place.id, title: '风暴港', summary: '', notes: '', tags: [], fieldValues: {},
        createdAt: '2026-03-01T08:00:00.000Z', updatedAt: '2026-03-01T08:00:00.000Z',
      },
    });
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('uploads a map, draws a bound point on a new layer, keeps it over a reload, hides it and exports it', async () => {
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${program.origin}/world/${worldId}/map`);
    await page.getByText('还没有可用地图').waitFor();
    await page.getByText('上传一张地图底图后，就可以添加点位、路线、区域，并绑定世界观条目。').waitFor();
    await page.getByRole('button', { name: '新建地图' }).click();
    await page.getByTestId('map-file').setInputFiles({ name: '群岛.png', mimeType: 'image/png', buffer: png(400, 300) });
    await page.waitForURL(/\/map\/world_map_[^/]+\/edit$/);
    // The image is shown from a blob address fetched with the token.
    await expect.poll(() => page.locator('[data-testid="map-viewport"] img').getAttribute('src')).toMatch(/^blob:/);

    await page.getByRole('button', { name: '新建图层' }).click();
    await page.getByLabel('图层名称').fill('港口层');
    await page.getByRole('button', { name: '创建图层' }).click();
    await expect.poll(() => page.getByTestId('map-layer').count()).toBe(2);

    await page.getByRole('button', { name: '点位' }).click();
    // The map opens fitted (zoom 1 for this small picture), so a click on the overlay at (x, y) is
    // the picture's pixel (x, y).
    const viewport = page.getByTestId('map-overlay');
    await expect.poll(() => page.getByTestId('map-zoom').innerText()).toBe('100%');
    await viewport.click({ position: { x: 120, y: 90 } });
    const dialog = page.locator('.ant-modal');
    await dialog.getByText('保存地图元素').waitFor();
    await dialog.locator('.ant-select').nth(1).click();
    await page.locator('.ant-select-item-option[title="风暴港"]').click();
    await dialog.getByRole('button', { name: '保存元素' }).click();
    await page.getByTestId('map-feature-row').filter({ hasText: '新地点' }).waitFor();
    await shot(page, 'world-map-zh.png');

    // An area of three clicks on the same layer.
    await page.getByRole('button', { name: '区域' }).click();
    for (const [x, y] of [[20, 20], [200, 20], [200, 150]]) await viewport.click({ position: { x, y } });
    await page.getByRole('button', { name: '保存', exact: true }).click();
    await dialog.getByRole('button', { name: '保存元素' }).click();
    await page.getByTestId('map-feature-row').filter({ hasText: '新区域' }).waitFor();
    await page.getByRole('button', { name: '选择/拖拽' }).click();
    // Zoom in; the view is saved 300 ms after the last change and comes back on reload.
    await page.getByRole('button', { name: '＋' }).click();
    await expect.poll(async () => (await rpc<{ map: { viewport?: { zoom: number } } }>('worldMaps.openMap', { worldId, mapId: page.url().split('/map/')[1].split('/')[0] })).map.viewport?.zoom).toBe(1.15);

    await page.reload();
    await expect.poll(() => page.getByTestId('map-zoom').innerText()).toBe('115%');
    await expect.poll(() => page.locator('[data-testid="map-overlay"] polygon').getAttribute('points')).toBe('20,20 200,20 200,150');
    await page.getByRole('button', { name: '－' }).or(page.getByRole('button', { name: '−' })).click();
    const row = page.getByTestId('map-feature-row').filter({ hasText: '新地点' });
    await row.waitFor();
    expect(await row.innerText()).toContain('风暴港');
    const circle = page.locator('[data-testid="map-overlay"] circle');
    await expect.poll(() => circle.count()).toBe(1);
    expect(await circle.getAttribute('cx')).toBe('120');

    // A new layer becomes the active one, so the point lies on 港口层.
    const portLayer = page.getByTestId('map-layer').filter({ hasText: '港口层' });
    await portLayer.getByRole('button', { name: '隐藏' }).click();
    await expect.poll(() => circle.count()).toBe(0);
    await portLayer.getByRole('button', { name: '显示' }).click();
    await expect.poll(() => circle.count()).toBe(1);

    const [picture] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '导出地图成品图' }).click()]);
    expect(picture.suggestedFilename()).toBe('世界地图-map-image.png');
    const pngOut = (await import('node:fs')).readFileSync((await picture.path())!);
    expect(pngOut.subarray(1, 4).toString('ascii')).toBe('PNG');
    expect(pngOut.readUInt32BE(16)).toBe(400);
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '导出 SVG' }).click()]);
    expect(download.suggestedFilename()).toBe('世界地图-map-image.svg');
    const file = await download.path();
    const svg = (await import('node:fs')).readFileSync(file!, 'utf8');
    expect(svg).toContain('>新地点</text>');
    expect(svg).toContain('<circle cx="120" cy="90"');

    // The backup carries no image; read back into the world it becomes a second map over the same image.
    const [backup] = await Promise.all([page.waitForEvent('download'), page.getByRole('button', { name: '导出地图备份' }).click()]);
    expect(backup.suggestedFilename()).toBe('世界地图-map-backup.wmap');
    const backupText = (await import('node:fs')).readFileSync((await backup.path())!, 'utf8');
    expect(backupText).not.toContain('data:image');
    await page.goto(`${program.origin}/world/${worldId}/map`);
    await page.locator('.ant-list-item').first().waitFor();
    await page.getByTestId('map-backup-file').setInputFiles({ name: 'b.wmap', mimeType: 'application/json', buffer: Buffer.from(backupText) });
    await expect.poll(() => page.locator('.ant-list-item').count()).toBe(2);
    await shot(page, 'world-map-list-zh.png');
    expect(errors).toEqual([]);
    await page.close();
  });

  it('previews, renames and saves the map in the manager, finds features and shows one in the drawer', async () => {
    const page = await context.newPage();
    await page.goto(`${program.origin}/world/${worldId}/map`);
    const preview = page.getByTestId('map-preview');
    await expect.poll(() => preview.locator('circle').count()).toBe(1);
    await page.getByRole('button', { name: '编辑地图信息' }).click();
    const info = page.locator('.ant-modal').filter({ hasText: '编辑地图信息' });
    await info.getByLabel('地图名称').fill('  ');
    await info.getByRole('button', { name: '保存地图信息' }).click();
    await info.getByText('地图名称不能为空。').waitFor();
    await info.getByLabel('地图名称').fill('群岛全图');
    await info.getByRole('button', { name: '保存地图信息' }).click();
    await page.getByTestId('map-list-item').filter({ hasText: '群岛全图' }).waitFor();
    await page.getByRole('button', { name: '保存当前地图' }).click();
    await expect.poll(() => page.getByTestId('map-status').innerText()).toBe('已保存「群岛全图」，返回本页会自动回显');
    await page.getByText('下次回到世界地图时，会优先打开这张地图。').waitFor();
    await shot(page, 'world-map-manager-zh.png');

    // A click on a feature of the preview opens its map's editor.
    await preview.locator('circle').click();
    await page.waitForURL(/\/edit$/);
    const search = page.getByPlaceholder('搜索地点 / 区域 / 路线 / 绑定条目');
    await search.fill('风暴');
    await expect.poll(() => page.getByTestId('map-feature-row').allInnerTexts()).toEqual([expect.stringContaining('新地点')]);
    await search.fill('找不到的地方');
    await page.getByText('没有匹配的地图元素。').waitFor();
    await search.fill('');
    await page.getByTestId('map-feature-row').filter({ hasText: '新地点' }).click();
    const drawer = page.getByTestId('map-feature-details');
    await drawer.getByText('港口层').waitFor();
    expect(await drawer.innerText()).toContain('风暴港');
    expect(await drawer.innerText()).toContain('暂无备注。');
    expect(await drawer.innerText()).toContain('Point');
    await shot(page, 'world-map-drawer-zh.png');
    await drawer.getByRole('button', { name: '打开绑定条目' }).click();
    await page.waitForURL(/\/entries\/e_port\?returnTo=/);
    expect(decodeURIComponent(page.url().split('returnTo=')[1])).toMatch(/\/map\/world_map_[^/]+\/edit$/);
    await page.close();
  });

  it('shows only a notice in a window narrower than 900 pixels', async () => {
    const page = await context.newPage();
    await page.setViewportSize({ width: 899, height: 800 });
    await page.goto(`${program.origin}/world/${worldId}/map`);
    await page.getByText('这个功能建议在电脑上使用').waitFor();
    expect(await page.getByRole('button', { name: '新建地图' }).count()).toBe(0);
    await page.setViewportSize({ width: 900, height: 800 });
    await page.getByRole('button', { name: '新建地图' }).waitFor();
    await page.close();
  });

  it('reads in English', async () => {
    const page = await context.newPage();
    await page.addInitScript(() => localStorage.setItem('lorekeep-language', 'en-US'));
    const maps = await rpc<{ id: string }[]>('worldMaps.listMaps', { worldId });
    await page.goto(`${program.origin}/world/${worldId}/map/${maps[0].id}/edit`);
    await page.getByRole('button', { name: 'Back to Map List' }).waitFor();
    await page.getByText('Default annotation layer').waitFor();
    await page.getByPlaceholder('Search places / areas / routes / bound entries').waitFor();
    // The default name 新地点 reads in English too, like every default text.
    await page.getByTestId('map-feature-row').filter({ hasText: /新地点|New place/ }).first().click();
    await page.getByTestId('map-feature-details').waitFor();
    await page.getByText('Geometry type').waitFor();
    await shot(page, 'world-map-en.png');
    await page.setViewportSize({ width: 899, height: 800 });
    await page.getByText('This feature is meant for a computer').waitFor();
    await page.setViewportSize({ width: 1280, height: 900 });
    await page.goto(`${program.origin}/world/${worldId}/map`);
    await page.getByRole('button', { name: 'Edit' }).first().waitFor();
    await shot(page, 'world-map-list-en.png');
    await page.close();
  });
  it('deletes a map with its layers and features, keeping the image another map uses', async () => {
    const page = await context.newPage();
    const before = await rpc<{ id: string }[]>('worldMaps.listMaps', { worldId });
    await page.goto(`${program.origin}/world/${worldId}/map/${before[0].id}/edit`);
    await page.getByTestId('map-layer').first().waitFor();
    page.once('dialog', (d) => void d.accept());
    // The context reads in English since the previous case chose it.
    await page.getByRole('button', { name: /^(删除地图|Delete Map)$/ }).click();
    await page.waitForURL(/\/map$/);
    await expect.poll(() => page.locator('.ant-list-item').count()).toBe(before.length - 1);
    expect(await rpc('worldMaps.openMap', { worldId, mapId: before[0].id })).toBeNull();
    // The other map still shows its image: the shared picture stays while a map uses it.
    await page.getByRole('button', { name: /^(编辑|Edit)$/ }).first().click();
    await expect.poll(() => page.locator('[data-testid="map-viewport"] img').getAttribute('src')).toMatch(/^blob:/);
    await expect.poll(() => page.locator('[data-testid="map-viewport"] img').evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(400);
    await page.close();
  });
});
