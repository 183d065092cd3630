// Keeps the widget pack in step with the theme service: antd's dark algorithm follows isDark and its
// colour tokens come from the active theme's palette, so every widget matches the page.
import { ConfigProvider, theme as antdTheme, type ThemeConfig } from 'antd';
import zhCN from 'antd/locale/zh_CN';
import { useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { flushSync } from 'react-dom';
import { themeService } from './themeService';
import type { ThemeId } from './themes';

/** The palette's value, or the fallback where no style sheet is loaded (unit tests). */
function cssVar(name: string, fallback: string): string {
  if (typeof window === 'undefined') return fallback;
  const value = window.getComputedStyle(document.documentElement).getPropertyValue(name).trim();
  return value || fallback;
}

export function widgetTheme(themeId: ThemeId): ThemeConfig {
  const dark = themeId === 'dark';
  return {
    algorithm: dark ? antdTheme.darkAlgorithm : antdTheme.defaultAlgorithm,
    token: {
      colorPrimary: cssVar('--lk-color-primary', '#8a5a2b'),
      colorLink: cssVar('--lk-color-link', '#7a4d20'),
      colorError: cssVar('--lk-color-danger', '#c0392b'),
      colorSuccess: cssVar('--lk-color-success', '#2e7d4f'),
      colorWarning: cssVar('--lk-color-warning', '#a66f12'),
      colorBgLayout: cssVar('--lk-color-bg', dark ? '#14161a' : '#f4f1eb'),
      colorBgContainer: cssVar('--lk-color-surface', dark ? '#1d2026' : '#ffffff'),
      colorBgElevated: cssVar('--lk-color-surface-raised', dark ? '#262a31' : '#ffffff'),
      colorText: cssVar('--lk-color-text', dark ? '#ebe6dd' : '#1f1b16'),
      colorTextSecondary: cssVar('--lk-color-text-secondary', dark ? '#b9b1a5' : '#564e43'),
      colorTextTertiary: cssVar('--lk-color-text-tertiary', dark ? '#8a8378' : '#857c70'),
      colorBorder: cssVar('--lk-color-border', dark ? '#353a44' : '#ddd5c8'),
      colorBorderSecondary: cssVar('--lk-color-border', dark ? '#353a44' : '#ddd5c8'),
      borderRadius: 8,
      // The widget pack's own stack names the colour emoji font as a family, which draws the spaces
      // and digits of English text a full em wide; the widgets use the page's stack instead.
      fontFamily: 'var(--lk-font-sans)',
    },
  };
}

/** The current theme id; components re-render when it changes. */
export function useThemeId(): ThemeId {
  return useSyncExternalStore(
    (listener) => themeService.subscribe(listener),
    () => themeService.themeId,
  );
}

export function useThemeSwitching(): boolean {
  return useSyncExternalStore(
    (listener) => themeService.subscribe(listener),
    () => themeService.isSwitching,
  );
}

// Buttons keep their texts as written: the widget pack would put a blank between two Chinese
// characters ("保 存"), which no dictionary key matches, and which reads oddly beside other labels.
const BUTTON_CONFIG = { autoInsertSpace: false } as const;

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [themeId, setThemeId] = useState(themeService.themeId);
  useEffect(
    () =>
      themeService.subscribe(() => {
        // The view transition snapshots the page right after the theme commits: the widgets must
        // already wear the new colours by then, so this render cannot wait for React's next tick.
        if (themeService.themeId !== themeId) flushSync(() => setThemeId(themeService.themeId));
      }),
    [themeId],
  );
  const config = useMemo(() => widgetTheme(themeId), [themeId]);
  return (
    <ConfigProvider locale={zhCN} theme={config} button={BUTTON_CONFIG}>
      {children}
    </ConfigProvider>
  );
}
