// Every theme paints each module tone in the colour its label names (雾蓝 blue-grey, 松绿 pine green,
// 柔紫 soft purple, 晨橙 orange, 暖砂 sand, 默认灰 grey): the stylesheet is parsed by the page's own CSS
// parser and each tone's hue and saturation are held against the family of its name.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { THEME_OPTIONS } from './themes';

const THEME_CSS = path.join(path.dirname(fileURLToPath(import.meta.url)), 'theme.css');

interface Family {
  tone: string;
  label: string;
  /** Hue range in degrees, inclusive; absent for grey, which has no hue to speak of. */
  hue?: [number, number];
  saturation: [number, number];
}

// Orange and sand share hues; saturation tells a bright orange from a muted sand.
const FAMILIES: readonly Family[] = [
  { tone: 'rule', label: '默认灰', saturation: [0, 0.12] },
  { tone: 'location', label: '雾蓝', hue: [190, 235], saturation: [0.12, 0.5] },
  { tone: 'faction', label: '松绿', hue: [120, 175], saturation: [0.15, 0.7] },
  { tone: 'item', label: '暖砂', hue: [28, 50], saturation: [0.2, 0.55] },
  { tone: 'event', label: '晨橙', hue: [15, 38], saturation: [0.6, 1] },
  { tone: 'character', label: '柔紫', hue: [255, 300], saturation: [0.15, 0.65] },
];

/** Hue in degrees and HSL saturation of a #rrggbb colour. */
export function hueAndSaturation(hex: string): { hue: number; saturation: number } {
  const m = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(hex.trim());
  if (!m) throw new Error(`not a #rrggbb colour: ${hex}`);
  const [r, g, b] = m.slice(1).map((h) => parseInt(h, 16) / 255);
  const max = Math.max(r, g, b);
  const min = Math.min(r, g, b);
  const d = max - min;
  const lightness = (max + min) / 2;
  const saturation = d === 0 ? 0 : d / (1 - Math.abs(2 * lightness - 1));
  let hue = 0;
  if (d !== 0) {
    if (max === r) hue = ((g - b) / d) % 6;
    else if (max === g) hue = (b - r) / d + 2;
    else hue = (r - g) / d + 4;
    hue = (hue * 60 + 360) % 360;
  }
  return { hue, saturation };
}

describe('hueAndSaturation', () => {
  it.each([
    { hex: '#ff0000', hue: 0, saturation: 1 },
    { hex: '#00ff00', hue: 120, saturation: 1 },
    { hex: '#0000ff', hue: 240, saturation: 1 },
    { hex: '#808080', hue: 0, saturation: 0 },
    { hex: '#ff8000', hue: 30, saturation: 1 },
  ])('$hex', ({ hex, hue, saturation }) => {
    const got = hueAndSaturation(hex);
    expect(got.hue).toBeCloseTo(hue, 0);
    expect(got.saturation).toBeCloseTo(saturation, 2);
  });
});

describe('module tone colours', () => {
  const tones = new Map<string, Map<string, string>>();

  beforeAll(() => {
    const style = document.createElement('style');
    style.textContent = fs.readFileSync(THEME_CSS, 'utf8');
    document.head.append(style);
    for (const rule of Array.from(style.sheet?.cssRules ?? [])) {
      if (!(rule instanceof CSSStyleRule)) continue;
      for (const selector of rule.selectorText.split(',').map((s) => s.trim())) {
        const theme = /^\.lk-theme-([a-z-]+)$/.exec(selector)?.[1];
        if (!theme) continue;
        const values = new Map<string, string>();
        for (const f of FAMILIES) values.set(f.tone, rule.style.getPropertyValue(`--lk-tone-${f.tone}`).trim());
        tones.set(theme, values);
      }
    }
  });

  const cases = THEME_OPTIONS.flatMap((theme) => FAMILIES.map((family) => ({ theme: theme.id, ...family })));
  it.each(cases)('$theme: $tone ($label)', ({ theme, tone, hue, saturation }) => {
    const colour = tones.get(theme)?.get(tone) ?? '';
    expect(colour, `--lk-tone-${tone} of ${theme}`).toMatch(/^#[0-9a-f]{6}$/i);
    const got = hueAndSaturation(colour);
    const where = `${theme} ${tone} ${colour}: hue ${got.hue.toFixed(0)}, saturation ${got.saturation.toFixed(2)}`;
    if (hue) {
      expect(got.hue, where).toBeGreaterThanOrEqual(hue[0]);
      expect(got.hue, where).toBeLessThanOrEqual(hue[1]);
    }
    expect(got.saturation, where).toBeGreaterThanOrEqual(saturation[0]);
    expect(got.saturation, where).toBeLessThanOrEqual(saturation[1]);
  });
});
