// A timeline bar's tooltip in English: the title and the date stay as the world writes them, the
// importance the core adds reads in English.
import { describe, expect, it } from 'vitest';
import { dictionary } from '../../shell/language/dictionary';
import { phraseRules } from '../../shell/language/phraseRules';
import { translateText } from '../../shell/language/translate';

describe('timeline bar tooltips in English', () => {
  it.each([
    { text: '林雾｜12年 第3月1日｜不分级', want: '林雾｜12年 第3月1日｜Unranked' },
    { text: '建城｜5年 第1月1日｜一级事件', want: '建城｜5年 第1月1日｜Primary event' },
    { text: '远航｜40年 第6月1日 — 41年 第1月1日｜二级事件', want: '远航｜40年 第6月1日 — 41年 第1月1日｜Secondary event' },
    { text: '大潮｜约 80年｜三级事件', want: '大潮｜约 80年｜Tertiary event' },
  ])('$text', ({ text, want }) => {
    expect(translateText(text, 'en-US', dictionary, phraseRules)).toBe(want);
  });
});
