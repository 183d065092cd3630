// The display text of an interface text in a language: dictionary first, then the phrase rules.
import type { Language } from './language';
import type { PhraseRule } from './phraseRules';

const LEADING = /^\s*/;
const TRAILING = /\s*$/;
/** "{1:entry|entries}" in a rule's English: the first form when group 1 counts one, else the second. */
const PLURAL = /\{(\d):([^|{}]*)\|([^{}]*)\}/g;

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
    if (r.pattern.test(trimmed)) {
      return trimmed.replace(r.pattern, (...match: unknown[]) => {
        const group = (n: string) => String(match[Number(n)] ?? '');
        return (
          r.replacement
            // English counts one thing in the singular and everything else, zero included, in the plural.
            .replace(PLURAL, (_, n: string, one: string, other: string) => (group(n).trim() === '1' ? one : other))
            // A captured label that is itself interface text ("上次停在：第一位角色") is shown in English too.
            .replace(/\$(\d)/g, (_, n: string) => dictionary.get(group(n).trim()) ?? worldYears(group(n)) ?? group(n))
        );
      });
    }
  }
  return trimmed;
}

/** A year or span of years in the calendar's own wording ("前10年 — 10年"): read as "Year −10 — Year 10".
 * Only a capture that holds nothing else, so a title that merely contains a year stays as written. */
const WORLD_YEAR_SPAN = /^\s*前?\d+年(\s*[—–-]\s*前?\d+年)?\s*$/;
function worldYears(text: string): string | undefined {
  if (!WORLD_YEAR_SPAN.test(text)) return undefined;
  return text.replace(/(前)?(\d+)年/g, (_, before: string | undefined, year: string) => `Year ${before ? '\u2212' : ''}${year}`);
}

export function hasTranslationIn(text: string, dictionary: ReadonlyMap<string, string>, rules: readonly PhraseRule[]): boolean {
  const trimmed = text.trim();
  return dictionary.has(trimmed) || rules.some((r) => r.pattern.test(trimmed));
}
