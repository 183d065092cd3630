import { describe, expect, it } from 'vitest';
import { LocalPreferences } from '../../store/localPreferences';
import { initialLanguage } from './language';
import { LanguageService } from './languageService';
import { messageId } from './messageId';
import { phraseRules } from './phraseRules';
import { translateText } from './translate';

const dict = new Map([
  ['世界库', 'World Library'],
  ['砚屿', 'Inkisle'],
]);

describe('translateText', () => {
  it.each([
    { name: 'a key keeps its surrounding white space', text: '  世界库 ', want: '  World Library ' },
    { name: 'ideographic spaces count as white space', text: '\u3000世界库\u3000', want: '\u3000World Library\u3000' },
    { name: 'twelve selectable items', text: '共 12 个，可点击选择', want: '12 available; click to select' },
    { name: 'a name captured by a rule', text: '将“英雄”改为：', want: 'Rename “英雄” to:' },
    { name: 'several numbers', text: '当前显示 3 个节点、 4 条关系/引用。仅显示人物。箭头表示原始关系方向。', want: '3 nodes and 4 relationships/references shown. 仅显示人物. Arrows indicate the original relationship direction.' },
    { name: 'edit mode suffix', text: '林雾/编辑模式', want: '林雾 / Edit Mode' },
    { name: 'unknown text stays', text: '无人知晓的文字', want: '无人知晓的文字' },
    { name: 'blank text stays', text: '   ', want: '   ' },
    { name: 'empty', text: '', want: '' },
  ])('$name', ({ text, want }) => {
    expect(translateText(text, 'en-US', dict, phraseRules)).toBe(want);
  });

  it.each([
    { text: '1 项设定', want: '1 entry' },
    { text: '2 项设定', want: '2 entries' },
    { text: '0 项设定', want: '0 entries' },
    { text: '1 项', want: '1 item' },
    { text: '11 项', want: '11 items' },
    { text: '最近可继续编辑 1 条', want: '1 recent entry to continue' },
    { text: '最近可继续编辑 3 条', want: '3 recent entries to continue' },
    { text: '1 项设定 · 1 条关系', want: '1 entry · 1 relation' },
    { text: '1 项设定 · 2 条关系', want: '1 entry · 2 relations' },
    { text: '2 项设定 · 1 条关系', want: '2 entries · 1 relation' },
    { text: '1 项设定使用了这个标签', want: 'Used by 1 entry' },
    { text: '1 条关系', want: '1 relation' },
    { text: '1 个默认分类', want: '1 default category' },
    { text: '1 分钟前', want: '1 minute ago' },
    { text: '21 分钟前', want: '21 minutes ago' },
    { text: '1 小时前', want: '1 hour ago' },
    { text: '1 天前', want: '1 day ago' },
    { text: '找到 1 个相关结果', want: '1 result found' },
    { text: '1 份', want: '1 backup' },
    { text: '即将导入 1 个世界。导入会创建新世界，不会覆盖当前已有资料。', want: '1 world will be imported as a new world. Existing data will not be overwritten.' },
    { text: '即将导入 2 个世界。导入会创建新世界，不会覆盖当前已有资料。', want: '2 worlds will be imported as new worlds. Existing data will not be overwritten.' },
    { text: '当前显示 1 个节点、 1 条关系/引用。全部。箭头表示原始关系方向。', want: '1 node and 1 relationship/reference shown. 全部. Arrows indicate the original relationship direction.' },
    { text: '已选 2 · 相关关系 1', want: '2 selected · 1 related relationship' },
    { text: '当前显示 1 / 1 张。素材被忽略或删除，不会影响已有条目。', want: '1 of 1 card shown. Ignoring or deleting a card does not affect existing entries.' },
    { text: '当前显示 1 / 4 张。素材被忽略或删除，不会影响已有条目。', want: '1 of 4 cards shown. Ignoring or deleting a card does not affect existing entries.' },
    {
      text: '当前世界观数据：1 个条目 · 1 个模块 · 1 条关系。该入口不会从长文档中猜词条，而是把你已经确认过的结构化数据转换为百科候选。',
      want: 'Current world data: 1 entry · 1 content type · 1 relationship. This tool turns confirmed structured data into wiki candidates instead of guessing terms from long documents.',
    },
    { text: '当前世界已有 1 个百科词条。', want: 'This world has 1 wiki entry.' },
    { text: '共 1 个填写项', want: '1 field' },
    { text: '共 5 个填写项', want: '5 fields' },
    { text: '1 个分类', want: '1 category' },
    { text: '1 条设定', want: '1 entry' },
    { text: '10 条设定', want: '10 entries' },
    { text: '已有 1 条设定使用这个分类', want: '1 entry uses this category' },
    { text: '已有 2 条设定使用这个分类', want: '2 entries use this category' },
  ])('counts one in the singular: $text', ({ text, want }) => {
    expect(translateText(text, 'en-US', dict, phraseRules)).toBe(want);
  });

  it('a captured label with braces or a bar is shown as typed, never read as a plural choice', () => {
    expect(translateText('将“{1:a|b}”改为：', 'en-US', dict, phraseRules)).toBe('Rename “{1:a|b}” to:');
  });

  it('shows a captured label that is itself interface text in English', () => {
    expect(translateText('上次停在：世界库', 'en-US', dict, phraseRules)).toBe('Last stopped at: World Library');
    expect(translateText('上次停在：林雾的家', 'en-US', dict, phraseRules)).toBe('Last stopped at: 林雾的家');
  });

  it('reads a captured year or span of years of the world calendar in English, and only such a capture', () => {
    expect(translateText('上次停在：前10年 — 10年', 'en-US', dict, phraseRules)).toBe('Last stopped at: Year \u221210 — Year 10');
    expect(translateText('上次停在：0年', 'en-US', dict, phraseRules)).toBe('Last stopped at: Year 0');
    expect(translateText('上次停在：2024年大事记', 'en-US', dict, phraseRules)).toBe('Last stopped at: 2024年大事记');
  });

  it('leaves every text alone in Chinese', () => {
    expect(translateText('世界库', 'zh-CN', dict, phraseRules)).toBe('世界库');
  });

  it('the dictionary wins over a rule', () => {
    const d = new Map([['状态：完成', 'Done']]);
    expect(translateText('状态：完成', 'en-US', d, phraseRules)).toBe('Done');
    expect(translateText('状态：进行中', 'en-US', d, phraseRules)).toBe('Status: 进行中');
  });
});

describe('initialLanguage', () => {
  it.each([
    { stored: 'en-US', system: 'zh-CN', want: 'en-US' },
    { stored: 'zh-CN', system: 'en-GB', want: 'zh-CN' },
    { stored: 'en', system: 'zh-CN', want: 'zh-CN' },
    { stored: '', system: 'EN-us', want: 'en-US' },
    { stored: 'fr-FR', system: undefined, want: 'zh-CN' },
  ])('stored $stored on a $system system gives $want', ({ stored, system, want }) => {
    expect(initialLanguage(stored, system)).toBe(want);
  });
});

describe('messageId', () => {
  it('is FNV-1a over UTF-16 code units in base 36', () => {
    expect(messageId('a')).toBe(`lk_${(0xe40c292c).toString(36)}`);
    expect(messageId('')).toBe(`lk_${(2166136261).toString(36)}`);
    expect(messageId('世界库')).toMatch(/^lk_[0-9a-z]+$/);
    expect(messageId('世界库')).not.toBe(messageId('世界'));
  });
});

describe('LanguageService', () => {
  it('persists the choice and marks the document', () => {
    const store = new Map<string, string>();
    const storage = {
      getItem: (k: string) => store.get(k) ?? null,
      setItem: (k: string, v: string) => void store.set(k, v),
      removeItem: (k: string) => void store.delete(k),
    } as unknown as Storage;
    const service = new LanguageService(new LocalPreferences(() => storage), 'zh-CN');
    expect(service.language).toBe('zh-CN');
    expect(service.switchAriaLabel).toBe('切换到英文');
    service.toggleLanguage();
    expect(store.get('lorekeep-language')).toBe('en-US');
    expect(document.documentElement.lang).toBe('en');
    expect(document.documentElement.getAttribute('data-app-language')).toBe('en-US');
    expect(document.documentElement.getAttribute('data-app-locale')).toBe('zh-CN');
    expect(service.translate(' 砚屿')).toBe(' Inkisle');
    expect(new LanguageService(new LocalPreferences(() => storage), 'zh-CN').language).toBe('en-US');
  });

  it('falls back to the system language when storage is unavailable', () => {
    const broken = new LocalPreferences(() => {
      throw new Error('disabled');
    });
    expect(new LanguageService(broken, 'en-US').language).toBe('en-US');
  });
});
