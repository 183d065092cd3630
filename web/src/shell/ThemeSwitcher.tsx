// The theme select with all six themes and the day/night toggle; both go through the theme service,
// the select's switch growing from where the pointer last pressed.
import { Button, Select, Space, Tooltip } from 'antd';
import { useEffect, useRef } from 'react';
import { themeService } from './themeService';
import { useThemeId } from './ThemeProvider';

export function ThemeSwitcher({ compact = false }: { compact?: boolean }) {
  const themeId = useThemeId();
  const lastPointer = useRef<{ clientX: number; clientY: number } | undefined>(undefined);

  useEffect(() => {
    const remember = (e: PointerEvent) => {
      lastPointer.current = { clientX: e.clientX, clientY: e.clientY };
    };
    window.addEventListener('pointerdown', remember, true);
    return () => window.removeEventListener('pointerdown', remember, true);
  }, []);

  const dark = themeId === 'dark';
  const toggleLabel = dark ? '切换到日间模式' : '切换到夜间模式';
  return (
    <Space size={8} className="lk-theme-switcher">
      <Select
        aria-label="界面主题"
        value={themeId}
        style={{ width: compact ? 120 : 148 }}
        popupMatchSelectWidth={false}
        onChange={(id: string) => void themeService.setTheme(id, lastPointer.current)}
        options={themeService.options.map((o) => ({
          value: o.id,
          label: `${o.icon} ${compact ? o.shortLabel : o.label}`,
          title: o.description,
        }))}
      />
      <Tooltip title={toggleLabel}>
        <Button
          aria-label={toggleLabel}
          className="lk-day-night-toggle"
          onClick={(e) => void themeService.toggleDayNight(e)}
        >
          {dark ? '☀️ 日间' : '🌙 夜间'}
        </Button>
      </Tooltip>
    </Space>
  );
}
