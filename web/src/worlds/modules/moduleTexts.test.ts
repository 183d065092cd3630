import { describe, expect, it } from 'vitest';
import { dictionary } from '../../shell/language/dictionary';
import { modulePhraseRules } from '../../shell/language/dictionary/moduleTexts';
import { phraseRules, type PhraseRule } from '../../shell/language/phraseRules';
import { translateText } from '../../shell/language/translate';

const rules: PhraseRule[] = [
  ...modulePhraseRules.map(([source, replacement]) => ({ pattern: new RegExp(source), replacement })),
  ...phraseRules,
];
const english = (text: string) => translateText(text, 'en-US', dictionary, rules);

describe('module page texts in English', () => {
  it('translate the messages that carry values as one text each', () => {
    const cases: [string, string][] = [
      ['共 3 个填写项', '3 fields'],
      ['已有 12 条设定使用这个分类', '12 entries use this category'],
      ['删除选项 重型', 'Remove option 重型'],
      ['以下选项已不在来源填写项中：甲、乙', 'These are no longer options of the source field: 甲、乙'],
      ['内部标识“rank”已被“等级”使用，请换一个。', 'The internal key “rank” is already used by “等级”. Please choose another.'],
      ['已生成“身份副本”，内部标识为 identity_copy。', 'Created “身份副本” with the internal key identity_copy.'],
      ['已套用「种族设定」模板，可继续增删字段，确认后点击保存。', 'Applied the “Races” template. Keep adding or removing fields, then click Save.'],
      [
        '要删除的选项 “B” 正被 “港口”、“航线” 的显示规则使用。\n\n继续后，系统会同时从这些显示规则中移除对应选项；如果某条规则没有剩余选项，该填写项会恢复为始终显示。\n\n确认继续吗？',
        'The options “B” to be removed are used by the display rules of “港口”、“航线”.\n\nIf you continue, they are removed from those rules too; a field whose rule has no option left will always show.\n\nContinue?',
      ],
      [
        '确认从设定卡片中移除“船型”吗？\n删除后，新建和编辑条目时将不再显示这个填写项。\n已有条目里曾填写过的历史内容会先保留为隐藏数据，不会立刻清空。\n如果只是想改显示名称，建议取消后直接修改“填写项名称”。',
        'Remove “船型” from the setting card?\nNew and edited entries will no longer show this field.\nWhat existing entries hold in it is kept as hidden data and not cleared right away.\nTo rename it only, cancel and change the “Field Name” instead.',
      ],
    ];
    for (const [zh, en] of cases) expect(english(zh)).toBe(en);
  });

  it('cover the texts the core sends for the picker and the preview', () => {
    for (const text of ['单行文本', '引用其他条目', '柔紫', '世纪 / 百年段', '不显示到时间线', '进阶填写项', '公元元年 第1月1日 ~ 公元2年 第2月8日']) {
      expect(dictionary.has(text), text).toBe(true);
    }
  });
});
