// The two interface languages and how the initial one is chosen.
export type Language = 'zh-CN' | 'en-US';

export const LANGUAGE_KEY = 'lorekeep-language';

export function isLanguage(value: unknown): value is Language {
  return value === 'zh-CN' || value === 'en-US';
}

/** A stored choice wins; otherwise an English system gives English; otherwise Chinese. */
export function initialLanguage(stored: string, systemLanguage: string | undefined): Language {
  if (isLanguage(stored)) return stored;
  if ((systemLanguage ?? '').toLowerCase().startsWith('en')) return 'en-US';
  return 'zh-CN';
}
