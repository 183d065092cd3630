// The page's one translator: started by the root layout, or by an error page shown in its place, so
// that even a page that failed to render speaks the interface language.
import { languageService } from './languageService';
import { RootTranslator } from './rootTranslator';

let translator: RootTranslator | undefined;

export function startPageTranslator(): void {
  // The whole body, not the React root: the widget pack's popups live outside it.
  if (translator || typeof document === 'undefined') return;
  translator = new RootTranslator(document.body, languageService);
  translator.start();
}
