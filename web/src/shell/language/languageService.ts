// The interface language: chosen once at start, switched by the user, persisted, observable.
import { localPreferences, type LocalPreferences } from '../../store/localPreferences';
import { dictionary } from './dictionary';
import { initialLanguage, LANGUAGE_KEY, type Language } from './language';
import { phraseRules } from './phraseRules';
import { hasTranslationIn, translateText } from './translate';

type Watcher = () => void;

export class LanguageService {
  private current: Language;
  private readonly watchers = new Set<Watcher>();
  /** The locale picked at start for number and date formats; it stays until the page reloads. */
  readonly startLocale: Language;

  constructor(
    private readonly preferences: LocalPreferences = localPreferences,
    systemLanguage: string | undefined = typeof navigator === 'undefined' ? undefined : navigator.language,
  ) {
    this.current = initialLanguage(preferences.getString(LANGUAGE_KEY, ''), systemLanguage);
    this.startLocale = this.current;
    this.applyToDocument();
  }

  get language(): Language {
    return this.current;
  }

  get isEnglish(): boolean {
    return this.current === 'en-US';
  }

  get label(): string {
    return this.isEnglish ? 'EN' : '中';
  }

  get nextLanguageLabel(): string {
    return this.isEnglish ? '中文' : 'English';
  }

  get switchAriaLabel(): string {
    return this.isEnglish ? 'Switch to Chinese' : '切换到英文';
  }

  setLanguage(language: Language): void {
    if (language === this.current) return;
    this.current = language;
    this.applyToDocument();
    for (const w of [...this.watchers]) w();
  }

  toggleLanguage(): void {
    this.setLanguage(this.isEnglish ? 'zh-CN' : 'en-US');
  }

  translate(text: string): string {
    return translateText(text, this.current, dictionary, phraseRules);
  }

  hasTranslation(text: string): boolean {
    return hasTranslationIn(text, dictionary, phraseRules);
  }

  subscribe(watcher: Watcher): () => void {
    this.watchers.add(watcher);
    return () => {
      this.watchers.delete(watcher);
    };
  }

  private applyToDocument(): void {
    this.preferences.setString(LANGUAGE_KEY, this.current);
    if (typeof document === 'undefined') return;
    const root = document.documentElement;
    root.lang = this.isEnglish ? 'en' : 'zh-CN';
    root.setAttribute('data-app-language', this.current);
    root.setAttribute('data-app-locale', this.startLocale ?? this.current);
  }
}

export const languageService = new LanguageService();
