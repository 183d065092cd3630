// The six colour themes of the interface, in offering order; the first is the default.

export type ThemeId = 'light' | 'dark' | 'eye-warm' | 'eye-green' | 'eye-paper' | 'color-blind';

export interface ThemeOption {
  id: ThemeId;
  label: string;
  shortLabel: string;
  description: string;
  icon: string;
}

export const THEME_OPTIONS: readonly ThemeOption[] = [
  { id: 'light', label: '日间模式', shortLabel: '日间', description: '高对比浅色界面，适合白天和明亮环境。', icon: '☀️' },
  { id: 'dark', label: '夜间模式', shortLabel: '夜间', description: '深色界面，降低夜间刺眼感。', icon: '🌙' },
  {
    id: 'eye-warm',
    label: '暖纸护眼',
    shortLabel: '暖纸',
    description: '偏暖底色，减少大面积纯白造成的视觉疲劳。',
    icon: '📜',
  },
  {
    id: 'eye-green',
    label: '青绿护眼',
    shortLabel: '青绿',
    description: '低饱和青绿色底色，适合长时间整理设定。',
    icon: '🌿',
  },
  {
    id: 'eye-paper',
    label: '灰纸护眼',
    shortLabel: '灰纸',
    description: '中性灰纸色底色，减少文字与背景的硬反差。',
    icon: '◻',
  },
  {
    id: 'color-blind',
    label: '色盲友好',
    shortLabel: '色盲',
    description: '提高文字对比度，模块色减少红绿依赖。',
    icon: '◐',
  },
];

export const THEME_PREFERENCE_KEY = 'lorekeep-theme-preference';
export const THEME_LOCK_CLASS = 'lk-theme-transition-lock';
export const DARK_CLASS = 'app-dark';

const KNOWN: ReadonlySet<string> = new Set(THEME_OPTIONS.map((o) => o.id));

/** Any value that is not one of the six ids becomes `light`. */
export function normaliseThemeId(value: unknown): ThemeId {
  return typeof value === 'string' && KNOWN.has(value) ? (value as ThemeId) : 'light';
}

/** The option record; the first option for an id that is not among them. */
export function themeOption(id: string): ThemeOption {
  return THEME_OPTIONS.find((o) => o.id === id) ?? THEME_OPTIONS[0];
}

export function themeClass(id: ThemeId): string {
  return `lk-theme-${id}`;
}
