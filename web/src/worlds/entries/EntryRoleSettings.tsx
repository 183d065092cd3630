// The entry's place in stories: a role position with its highlight for characters, a timeline
// importance with its highlight for everything else. The hidden pair keeps its stored values.
import { Radio, Switch } from 'antd';
import type { EntryDraft, EntryEditorStore } from './EntryEditorStore';

interface Choice {
  value: string;
  label: string;
  description: string;
}

const ROLE_POSITIONS: Choice[] = [
  { value: 'main', label: '主要人物', description: '主角、核心反派、主线推动者' },
  { value: 'secondary', label: '次要人物', description: '重要配角、支线人物、阶段性推动者' },
  { value: 'npc', label: 'NPC', description: '背景人物、路人、工具型角色' },
];

const TIMELINE_IMPORTANCE: Choice[] = [
  { value: 'none', label: '不分级', description: '普通时间记录 / 不强制归类为事件' },
  { value: 'primary', label: '一级事件', description: '世界级大事 / 主线关键节点' },
  { value: 'secondary', label: '二级事件', description: '普通重要事件 / 历史节点' },
  { value: 'tertiary', label: '三级事件', description: '背景补充 / 支线细节' },
];

interface Props {
  store: EntryEditorStore;
  draft: EntryDraft;
  characterModule: boolean;
}

export function EntryRoleSettings({ store, draft, characterModule }: Props) {
  const choices = characterModule ? ROLE_POSITIONS : TIMELINE_IMPORTANCE;
  const value = characterModule ? draft.rolePosition : draft.timelineImportance;
  const highlighted = characterModule ? draft.roleHighlighted : draft.timelineHighlighted;
  const described = choices.find((c) => c.value === value)?.description;
  return (
    <div className="lk-entry-label">
      <span>{characterModule ? '人物定位' : '时间线重要度'}</span>
      <div className="lk-role-settings">
        <Radio.Group
          optionType="button"
          value={value}
          options={choices.map(({ value: v, label }) => ({ value: v, label }))}
          onChange={(e) => {
            const next = String(e.target.value);
            store.patch((d) => (characterModule ? { ...d, rolePosition: next } : { ...d, timelineImportance: next }));
          }}
        />
        <label className="lk-role-highlight">
          <Switch
            size="small"
            checked={highlighted}
            onChange={(on) =>
              store.patch((d) => (characterModule ? { ...d, roleHighlighted: on } : { ...d, timelineHighlighted: on }))
            }
          />
          <span>{characterModule ? '角色高亮' : '高亮标记'}</span>
        </label>
      </div>
      {described && <span className="lk-muted">{described}</span>}
    </div>
  );
}
