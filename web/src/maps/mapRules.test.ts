// The map pages' own small rules: the device check, the feature search and the status text.
import { describe, expect, it } from 'vitest';
import type { MapFeature } from '../store/records';
import { deviceSupported } from './deviceSupport';
import { clampZoom, pointsOf, visibleFeatures } from './mapVocabulary';
import { saveStatusText, type SaveState } from './saveState';

const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Safari/537.36';

describe('device check', () => {
  const cases = [
    { name: '900 px with a mouse', ua: DESKTOP, width: 900, coarse: false, want: true },
    { name: '899 px with a mouse', ua: DESKTOP, width: 899, coarse: false, want: false },
    { name: 'touch screen below 1180 px', ua: DESKTOP, width: 1179, coarse: true, want: false },
    { name: 'touch screen at 1180 px', ua: DESKTOP, width: 1180, coarse: true, want: true },
    { name: 'a phone, however wide', ua: 'Mozilla/5.0 (Linux; Android 14) Mobile', width: 2000, coarse: false, want: false },
    { name: 'letter case ignored', ua: 'something IPHONE something', width: 2000, coarse: false, want: false },
    { name: 'Opera Mini', ua: 'Opera Mini/8.0', width: 2000, coarse: false, want: false },
  ];
  for (const c of cases) it(c.name, () => expect(deviceSupported(c.ua, c.width, c.coarse)).toBe(c.want));
});

const feature = (id: string, over: Partial<MapFeature>): MapFeature =>
  ({ id, worldId: 'w', mapId: 'm', layerId: 'l1', featureType: 'point', semanticType: 'city', name: id, geometry: { type: 'Point', coordinates: [1, 2] }, style: {}, createdAt: '', updatedAt: '', ...over }) as MapFeature;

describe('feature search', () => {
  const features = [
    feature('风暴港', { bindEntryId: 'e1' }),
    feature('黑河', { featureType: 'line', semanticType: 'river', description: 'Flows NORTH' }),
    feature('隐层', { layerId: 'l2' }),
    feature('旧址', { semanticType: 'ruin', bindEntryId: 'gone' }),
  ];
  const titles: Record<string, string> = { e1: '港口公会' };
  const cases = [
    { name: 'empty search shows the visible layers only', search: '', want: ['风暴港', '黑河', '旧址'] },
    { name: 'by name', search: '黑', want: ['黑河'] },
    { name: 'by note, lower-cased', search: 'north', want: ['黑河'] },
    { name: 'by semantic label', search: '遗迹', want: ['旧址'] },
    { name: 'by bound entry title', search: '公会', want: ['风暴港'] },
    { name: 'hidden layer never matches', search: '隐层', want: [] },
    { name: 'nothing matches', search: 'zzz', want: [] },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const got = visibleFeatures(features, new Set(['l1']), c.search, (id) => titles[id]);
      expect(got.map((f) => f.name)).toEqual(c.want);
    });
  }
  it('reads the points of each geometry and ignores odd ones', () => {
    expect(pointsOf(feature('a', { geometry: { type: 'Polygon', coordinates: [[[0, 0], [1, 0], [1, 1]]] } }))).toEqual([[0, 0], [1, 0], [1, 1]]);
    expect(pointsOf(feature('b', { geometry: { type: 'LineString', coordinates: [[0, 0], 'x', [2, 2]] } }))).toEqual([[0, 0], [2, 2]]);
    expect(pointsOf(feature('c', { geometry: null }))).toEqual([]);
  });
  it('bounds the zoom and rounds it to two decimals', () => {
    expect([clampZoom(0.01), clampZoom(9), clampZoom(1.234)]).toEqual([0.12, 6, 1.23]);
  });
});

describe('status text', () => {
  const at = new Date(2026, 2, 1, 9, 5).toISOString();
  const cases = [
    { name: 'saving', args: ['saving', '', true, at] as [SaveState, string, boolean, string | undefined], want: '保存中...' },
    { name: 'failed', args: ['error', '', true, at] as [SaveState, string, boolean, string | undefined], want: '保存失败，请重试' },
    { name: 'feedback wins over saved', args: ['saved', '正在保存当前地图...', true, at] as [SaveState, string, boolean, string | undefined], want: '正在保存当前地图...' },
    { name: 'no map', args: ['idle', '', false, undefined] as [SaveState, string, boolean, string | undefined], want: '未创建地图' },
    { name: 'saved with its local time', args: ['saved', '', true, at] as [SaveState, string, boolean, string | undefined], want: '已保存 · 09:05' },
    { name: 'unreadable time', args: ['saved', '', true, 'not a time'] as [SaveState, string, boolean, string | undefined], want: '已保存 · 刚刚' },
    { name: 'no time', args: ['idle', '', true, undefined] as [SaveState, string, boolean, string | undefined], want: '已保存' },
  ];
  for (const c of cases) it(c.name, () => expect(saveStatusText(...c.args)).toBe(c.want));
});
