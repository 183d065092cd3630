// Every Chinese text the interface's own source renders has an English form: a dictionary entry, or
// a phrase rule for messages that carry values. A new text without English fails here.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { dictionary } from './dictionary';
import { phraseRules } from './phraseRules';
import { hasTranslationIn } from './translate';

const SRC = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const HAN = /[\u3400-\u9fff]/;
// Files whose Chinese is not interface text: the dictionary itself, bilingual content, generated code.
const SKIP = [/\.test\.tsx?$/, /\/language\/dictionary\//, /\/language\/phraseRules\.ts$/, /\/content\/contentPages\.ts$/, /\/api\/generated\//, /TestSupport\.tsx?$/];

function sourceFiles(dir: string): string[] {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((d) => {
    const full = path.join(dir, d.name);
    if (d.isDirectory()) return sourceFiles(full);
    return /\.tsx?$/.test(d.name) && !SKIP.some((s) => s.test(full)) ? [full] : [];
  });
}

function stripComments(code: string): string {
  return code.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:'"`])\/\/.*$/gm, '$1');
}

/** Chinese texts in a file: JSX text, string literals, and template literals with sample values. */
export function chineseTexts(code: string): string[] {
  const texts: string[] = [];
  const source = stripComments(code)
    .split('\n')
    .filter((line) => !/console\.(warn|error|log|info)\(/.test(line))
    .join('\n');
  // JSX text: between tags, never code (arrows, quotes, statements).
  for (const m of source.matchAll(/>([^<>{}=;'"`]+)</g)) texts.push(m[1]);
  for (const m of source.matchAll(/'((?:[^'\\\n]|\\.)*)'|"((?:[^"\\\n]|\\.)*)"/g)) texts.push(m[1] ?? m[2]);
  for (const m of source.matchAll(/`((?:[^`\\]|\\.)*)`/g)) texts.push(m[1].replace(/\$\{[^}]*\}/g, '1'));
  return texts.map((t) => t.trim()).filter((t) => HAN.test(t));
}

describe('English dictionary', () => {
  it('covers every Chinese text of the interface', () => {
    const missing = new Set<string>();
    for (const file of sourceFiles(SRC)) {
      for (const text of chineseTexts(fs.readFileSync(file, 'utf8'))) {
        if (!hasTranslationIn(text, dictionary, phraseRules)) missing.add(`${path.relative(SRC, file)}: ${text}`);
      }
    }
    expect([...missing]).toEqual([]);
  });

  it('finds texts in JSX, literals and templates but not in comments or logs', () => {
    const code = [
      '// 注释里的文字',
      "console.warn('日志文字');",
      "const a = '字面文字';",
      'const b = <p>页面文字</p>;',
      'const c = `共 ${n} 个`;',
    ].join('\n');
    expect(chineseTexts(code)).toEqual(['页面文字', '字面文字', '共 1 个']);
  });
});
