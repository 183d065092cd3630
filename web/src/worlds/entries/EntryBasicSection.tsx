// The entry's title, summary, tags (with the core's suggestions), role or timeline settings and eras:
// texts go straight into the draft, tags through the core's rule.
import { Input } from 'antd';
import { useSyncExternalStore } from 'react';
import { EraChips } from './EraChips';
import type { EntryDraft, EntryEditorStore } from './EntryEditorStore';
import { EntryRoleSettings } from './EntryRoleSettings';
import { TagInput } from './TagInput';
import { TagSuggestions } from './TagSuggestions';

interface Props {
  store: EntryEditorStore;
  draft: EntryDraft;
  characterModule: boolean;
}

export function EntryBasicSection({ store, draft, characterModule }: Props) {
  const { worldId, stored, eras } = useSyncExternalStore(store.subscribe, store.getState);
  return (
    <div className="lk-entry-basic">
      <label className="lk-entry-label">
        <span>标题</span>
        <Input
          value={draft.title}
          placeholder="例如：风暴港、林夕、潮汐议会"
          onChange={(e) => store.patch((d) => ({ ...d, title: e.target.value }))}
        />
      </label>
      <label className="lk-entry-label">
        <span>简介</span>
        <Input.TextArea
          value={draft.summary}
          autoSize={{ minRows: 2, maxRows: 6 }}
          placeholder="一两句话说明这条设定是什么"
          onChange={(e) => store.patch((d) => ({ ...d, summary: e.target.value }))}
        />
      </label>
      <div className="lk-entry-label">
        <span>标签</span>
        <TagInput
          values={draft.tags}
          placeholder="输入标签后回车"
          onAdd={(text) => void store.addTag(text)}
          onRemove={(tag) => store.removeTag(tag)}
        />
        <TagSuggestions
          worldId={worldId}
          moduleId={draft.moduleId}
          entryId={stored?.id ?? ''}
          tags={draft.tags}
          onAdd={(tag) => void store.addTag(tag)}
        />
      </div>
      <EntryRoleSettings store={store} draft={draft} characterModule={characterModule} />
      <EraChips eras={eras} chosen={draft.eraIds} onToggle={(id) => store.toggleEra(id)} />
    </div>
  );
}
