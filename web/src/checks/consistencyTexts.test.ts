// The check page in English: the texts the core composes with names and counts read as English
// sentences, with the names kept as typed and the core's placeholder names in English.
import { describe, expect, it } from 'vitest';
import { dictionary } from '../shell/language/dictionary';
import { phraseRules } from '../shell/language/phraseRules';
import { translateText } from '../shell/language/translate';

describe('consistency texts in English', () => {
  it.each([
    { text: '条目「南港」缺少简介', want: 'Entry “南港” has no summary' },
    { text: '条目「未命名条目」归属的模块不存在', want: 'The content type of entry “Untitled entry” does not exist' },
    { text: '条目「档案甲」中有 1 个引用目标已经不存在。', want: 'In entry “档案甲”, 1 referenced entry no longer exists.' },
    { text: '条目「档案甲」中有 3 个引用目标已经不存在。', want: 'In entry “档案甲”, 3 referenced entries no longer exist.' },
    { text: '关系「 → 北境」缺少关系类型', want: 'Relationship “ → 北境” has no type' },
    { text: '时间「」开始时间晚于结束时间', want: 'Date “” starts after it ends' },
    { text: '该条目的出生时间在「某个时间字段」之后，可能存在年龄或事件顺序冲突。', want: 'The entry’s birth comes after “a date field”; the age or the order of events may conflict.' },
    { text: '建议：请检查开始日期和结束日期是否填反。', want: 'Suggestion: Check whether the start and end dates were swapped.' },
    { text: ' 最近检查：2026-05-01 10:00:00，当前活跃问题 2 个。 ', want: ' Last check: 2026-05-01 10:00:00; 2 active issues. ' },
    { text: '已忽略 1', want: 'Ignored 1' },
    { text: '多个百科词条共享别名「Star」', want: 'Several wiki entries share the alias “Star”' },
    { text: '地图对象缺少名称', want: 'A map feature has no name' },
  ])('$text', ({ text, want }) => {
    expect(translateText(text, 'en-US', dictionary, phraseRules)).toBe(want);
  });
});
