// The calendar page's messages with values, as the core words them, read in English through the
// interface's dictionary and phrase rules; an earlier, broader rule that swallowed one fails here.
import { describe, expect, it } from 'vitest';
import { dictionary } from '../../shell/language/dictionary';
import { phraseRules } from '../../shell/language/phraseRules';
import { translateText } from '../../shell/language/translate';

describe('calendar texts in English', () => {
  it.each([
    { text: '《默认制度》把一年分为 12 个月，共 360 天，每 7 天为一周。', want: '“默认制度” divides the year into 12 months, 360 days in all, with a 7-day week.' },
    { text: '《单月历》把一年分为 1 个月，共 0 天，每 1 天为一周。', want: '“单月历” divides the year into 1 month, 0 days in all, with a 1-day week.' },
    { text: '这套规则从 前10年 开始使用。', want: 'These rules apply from year −10.' },
    { text: '这套规则从 25年 开始使用。', want: 'These rules apply from year 25.' },
    { text: '每 4 年会增加 1 天，新增日期显示为“闰日”。', want: 'Every 4 years, 1 day is added, shown as “闰日”.' },
    { text: '参考时间 -1 会显示为：前1年 第12月30日', want: 'Day -1 reads as: 前1年 第12月30日' },
    { text: '当前从“霜月”开始，到“第12月”结束。', want: 'The year runs from “霜月” to “第12月”.' },
    { text: '当前已维护 1 个节日 / 纪念日。', want: '1 festival or memorial day is kept.' },
    { text: '10年起，世界开始使用《新历》。这套历法将一年划分为 10 个月。', want: 'From year 10 the world uses “新历”. This calendar divides the year into 10 months.' },
    { text: '前3年起，世界开始使用《古历》。这套历法将一年划分为 1 个月。', want: 'From year −3 the world uses “古历”. This calendar divides the year into 1 month.' },
    { text: '「默认制度」的结束日早于生效日。', want: '“默认制度” ends before it takes effect.' },
    { text: '「甲」没有结束日，但后面还有「乙」。', want: '“甲” has no end day, but “乙” follows it.' },
    { text: '「甲」和「乙」之间存在没有历法制度覆盖的日期。', want: 'Some days between “甲” and “乙” are covered by no regime.' },
    { text: '「丰收节」日期超过“第3月”的天数', want: 'The day of “丰收节” is beyond the length of “第3月”' },
    { text: '「秋祭」设为只发生一次时，需要填写年份', want: '“秋祭” happens once only, so it needs a year' },
    { text: '「未命名节日」设为只发生一次时，需要填写年份', want: '“Untitled holiday” happens once only, so it needs a year' },
    { text: '当前制度已有 2 条时间记录引用。保存结构性修改会被拦截，请使用“创建历法改制”。', want: '2 time records refer to the current regime. Structural changes would be refused on save; use “Create Calendar Reform”.' },
    { text: '内部日序号 -360 至 3599', want: 'Days -360 to 3599' },
    { text: '星期：晨日、火日', want: 'Weekdays: 晨日、火日' },
    { text: '月份名称不能为空，且月份天数必须大于 0。', want: 'Month names cannot be empty, and every month needs more than 0 days.' },
  ])('$text', ({ text, want }) => {
    expect(translateText(text, 'en-US', dictionary, phraseRules)).toBe(want);
  });
});
