// The language switch button: current label, "/", the other language's short label.
import { Button, Tooltip } from 'antd';
import { useSyncExternalStore } from 'react';
import { languageService } from './languageService';

export function LanguageSwitcher() {
  const language = useSyncExternalStore(
    (w) => languageService.subscribe(w),
    () => languageService.language,
  );
  const other = language === 'en-US' ? '中' : 'EN';
  return (
    <Tooltip title={<span data-i18n-ignore>{languageService.nextLanguageLabel}</span>}>
      <Button
        className="lk-language-switcher"
        data-i18n-ignore
        aria-label={languageService.switchAriaLabel}
        onClick={() => languageService.toggleLanguage()}
      >
        {`${languageService.label} / ${other}`}
      </Button>
    </Tooltip>
  );
}
