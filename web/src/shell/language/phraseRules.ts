// Rules for interface texts that carry numbers or names: anchored patterns over the trimmed text.
import { calendarPhraseRules } from './dictionary/calendarTexts';
import { consistencyPhraseRules } from './dictionary/consistencyTexts';
import { entryFieldPhraseRules } from './dictionary/entryFieldTexts';
import { entryListPhraseRules } from './dictionary/entryListTexts';
import { entryPanelPhraseRules } from './dictionary/entryPanelTexts';
import { entryPhraseRules } from './dictionary/entryTexts';
import { exchangePhraseRules } from './dictionary/exchangeTexts';
import { graphPhraseRules } from './dictionary/graphTexts';
import { mapPhraseRules } from './dictionary/mapTexts';
import { outcomesPhraseRules } from './dictionary/outcomesTexts';
import { modulePhraseRules } from './dictionary/moduleTexts';
import { relationPhraseRules } from './dictionary/relationTexts';
import { settingsPhraseRules } from './dictionary/settingsTexts';
import { statisticsPhraseRules } from './dictionary/statisticsTexts';
import { tagCollectionPhraseRules } from './dictionary/tagCollectionTexts';
import { timelinePhraseRules } from './dictionary/timelineTexts';

export interface PhraseRule {
  pattern: RegExp;
  replacement: string;
}

const rule = (source: string, replacement: string): PhraseRule => ({ pattern: new RegExp(source), replacement });

/**
 * Tried in order after the dictionary; the first match wins. In the English, $1… stand for the captured
 * groups and "{1:entry|entries}" for the singular or plural that group 1 asks for.
 */
export const phraseRules: readonly PhraseRule[] = [
  rule('^共\\s*(\\d+)\\s*个，可点击选择$', '$1 available; click to select'),
  rule(
    '^选择已有条目加入「(.+)」。同一个条目可以加入多个设定包，原模块归属不会变化。$',
    'Select existing entries to add to “$1.” An entry can belong to multiple Setting Packs without changing its original content type.',
  ),
  rule(
    '^将新设定归入「(.+)」分类，并按该分类的设定卡片填写内容。$',
    'Create the new setting under “$1” and complete the fields defined by that content type.',
  ),
  rule('^(.+)\\s*\\/\\s*编辑模式$', '$1 / Edit Mode'),
  rule('^更新日期：\\s*(.+)$', 'Updated: $1'),
  rule('^(\\d+)\\s*份$', '$1 {1:backup|backups}'),
  rule(
    '^即将导入\\s*(\\d+)\\s*个世界。导入会创建新世界，不会覆盖当前已有资料。$',
    '{1:$1 world will be imported as a new world|$1 worlds will be imported as new worlds}. Existing data will not be overwritten.',
  ),
  rule('^容易误解：\\s*(.+)$', 'Common misconception: $1'),
  rule('^正确理解：\\s*(.+)$', 'Correct understanding: $1'),
  rule(
    '^当前显示\\s*(\\d+)\\s*个节点、\\s*(\\d+)\\s*条关系\\/引用。(.+)。箭头表示原始关系方向。$',
    '$1 {1:node|nodes} and $2 {2:relationship/reference|relationships/references} shown. $3. Arrows indicate the original relationship direction.',
  ),
  rule('^已选\\s*(\\d+)\\s*·\\s*相关关系\\s*(\\d+)$', '$1 selected · $2 related {2:relationship|relationships}'),
  rule('^状态：\\s*(.+)$', 'Status: $1'),
  rule(
    '^当前显示\\s*(\\d+)\\s*\\/\\s*(\\d+)\\s*张。素材被忽略或删除，不会影响已有条目。$',
    '$1 of $2 {2:card|cards} shown. Ignoring or deleting a card does not affect existing entries.',
  ),
  rule('^将“(.+)”改为：$', 'Rename “$1” to:'),
  rule('^把“(.+)”合并到已有或新的标签：$', 'Merge “$1” into an existing or new tag:'),
  rule(
    '^当前世界观数据：\\s*(\\d+)\\s*个条目\\s*·\\s*(\\d+)\\s*个模块\\s*·\\s*(\\d+)\\s*条关系。该入口不会从长文档中猜词条，而是把你已经确认过的结构化数据转换为百科候选。$',
    'Current world data: $1 {1:entry|entries} · $2 {2:content type|content types} · $3 {3:relationship|relationships}. This tool turns confirmed structured data into wiki candidates instead of guessing terms from long documents.',
  ),
  rule(
    '^候选只是草稿。请先筛选和修正，再批量创建词条。当前候选分布：(.+)。$',
    'Candidates are drafts. Filter and correct them before creating entries in bulk. Current distribution: $1.',
  ),
  rule(
    '^当前显示\\s*(\\d+)\\s*条，已选\\s*(\\d+)\\s*条；全部候选已选\\s*(\\d+)\\s*条。$',
    '$1 shown, $2 selected here, $3 selected across all candidates.',
  ),
  rule('^当前世界已有\\s*(\\d+)\\s*个百科词条。$', 'This world has $1 wiki {1:entry|entries}.'),
  ...extraPhraseRules(),
  ...modulePhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...entryPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...relationPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...entryFieldPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...timelinePhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...entryListPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...entryPanelPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...calendarPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...statisticsPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...tagCollectionPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...graphPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...mapPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...exchangePhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...outcomesPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...settingsPhraseRules.map(([source, replacement]) => rule(source, replacement)),
  ...consistencyPhraseRules.map(([source, replacement]) => rule(source, replacement)),
];

/**
 * Rules for the messages with values that this interface renders beyond the fixed list above. Each
 * page that renders a message with values adds its rule here, so that English never shows Chinese.
 */
function extraPhraseRules(): PhraseRule[] {
  return [
    rule('^版本\\s*(\\S+)$', 'Version $1'),
    rule('^(\\d+)\\s*项设定\\s*·\\s*(\\d+)\\s*条关系$', '$1 {1:entry|entries} · $2 {2:relation|relations}'),
    rule('^(\\d+)\\s*项设定使用了这个标签$', 'Used by $1 {1:entry|entries}'),
    rule('^(\\d+)\\s*项设定$', '$1 {1:entry|entries}'),
    rule('^(\\d+)\\s*条关系$', '$1 {1:relation|relations}'),
    rule('^(\\d+)\\s*项$', '$1 {1:item|items}'),
    rule('^(\\d+)\\s*个默认分类$', '$1 default {1:category|categories}'),
    rule('^最近可继续编辑\\s*(\\d+)\\s*条$', '$1 recent {1:entry|entries} to continue'),
    rule('^(\\d+)\\s*分钟前$', '$1 {1:minute|minutes} ago'),
    rule('^(\\d+)\\s*小时前$', '$1 {1:hour|hours} ago'),
    rule('^(\\d+)\\s*天前$', '$1 {1:day|days} ago'),
    rule('^上次停在：\\s*(.+)$', 'Last stopped at: $1'),
    rule('^已保存：\\s*(.+)$', 'Saved: $1'),
    rule('^我的世界\\s*·\\s*(\\d+)\\s*个$', 'My Worlds · $1'),
    rule('^找到\\s*(\\d+)\\s*个相关结果$', '$1 {1:result|results} found'),
    rule('^设定\\s*(\\d+)\\s*·\\s*分类\\s*(\\d+)\\s*·\\s*标签\\s*(\\d+)$', 'Entries $1 · Categories $2 · Tags $3'),
    rule('^更多分类\\s*·\\s*(\\d+)\\s*个可选分类$', 'More categories · $1 available'),
    rule('^无法连接本地服务：(.+)$', 'Cannot reach the local service: $1'),
    rule('^本地服务返回了无法识别的内容（(\\d+)）$', 'The local service sent an unreadable answer ($1)'),
  ];
}
