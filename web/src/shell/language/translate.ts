// The display text of an interface text in a language: dictionary first, then the phrase rules.
import type { Language } from './language';
import type { PhraseRule } from './phraseRules';

const LEADING = /^\s*/;
const TRAILING = /\s*$/;

export function translateText(
  text: string,
  language: Language,
  dictionary: ReadonlyMap<string, string>,
  rules: readonly PhraseRule[],
): string {
  if (!text) return '';
  if (language !== 'en-US') return text;
  const lead = LEADING.exec(text)?.[0] ?? '';
  const trimmed = text.trim();
  if (!trimmed) return text;
  const trail = TRAILING.exec(text)?.[0] ?? '';
  return lead + englishBody(trimmed, dictionary, rules) + trail;
}

function englishBody(trimmed: string, dictionary: ReadonlyMap<string, string>, rules: readonly PhraseRule[]): string {
  const direct = dictionary.get(trimmed);
  if (direct !== undefined) return direct;
  for (const r of rules) {
    // A captured label that is itself interface text ("上次停在：第一位角色") is shown in English too.
    if (r.pattern.test(trimmed)) {
      return trimmed.replace(r.pattern, (...match: unknown[]) =>
        r.replacement.replace(/\$(\d)/g, (_, n: string) => {
          const group = String(match[Number(n)] ?? '');
          return dictionary.get(group.trim()) ?? group;
        }),
      );
    }
  }
  return trimmed;
}

export function hasTranslationIn(text: string, dictionary: ReadonlyMap<string, string>, rules: readonly PhraseRule[]): boolean {
  const trimmed = text.trim();
  return dictionary.has(trimmed) || rules.some((r) => r.pattern.test(trimmed));
}
