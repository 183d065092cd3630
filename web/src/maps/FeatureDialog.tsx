// The dialog that names a new feature or edits one: name, semantic type, bound entry and note. The
// entry to bind is searched in the core as the user types, so the dialog never holds the whole world.
import { Input, Modal, Select, Space } from 'antd';
import { useEffect, useState } from 'react';
import { worldMaps } from '../api';
import { SEMANTIC_TYPES } from './mapVocabulary';

export interface FeatureForm {
  id?: string;
  name: string;
  semanticType: string;
  bindEntryId: string;
  description: string;
}

type Choice = { id: string; title: string };

/** The entries matching the search, asked again as it changes; the latest answer wins. */
function useEntryChoices(worldId: string, open: boolean, query: string): Choice[] {
  const [choices, setChoices] = useState<Choice[]>([]);
  useEffect(() => {
    if (!open) return;
    let live = true;
    worldMaps.entryChoices({ worldId, query }).then(
      (answer) => live && setChoices(answer.items),
      () => live && setChoices([]),
    );
    return () => {
      live = false;
    };
  }, [worldId, open, query]);
  return choices;
}

export function FeatureDialog(props: {
  worldId: string;
  form: FeatureForm | null;
  /** Titles of the entries already bound, so the current binding reads as its title. */
  entries: Choice[];
  saving: boolean;
  onChange: (form: FeatureForm) => void;
  onSave: () => void;
  onCancel: () => void;
}) {
  const { form } = props;
  const [query, setQuery] = useState('');
  const open = form !== null;
  useEffect(() => {
    if (!open) setQuery('');
  }, [open]);
  const found = useEntryChoices(props.worldId, open, query.trim());
  const bound = form?.bindEntryId ? (props.entries.find((e) => e.id === form.bindEntryId) ?? found.find((e) => e.id === form.bindEntryId)) : undefined;
  const options = [
    { value: '', label: '不绑定条目' },
    ...(bound && !found.some((e) => e.id === bound.id) ? [bound] : []).map((e) => ({ value: e.id, label: e.title })),
    ...found.map((e) => ({ value: e.id, label: e.title })),
  ];
  return (
    <Modal
      open={open}
      title={form?.id ? '编辑地图元素' : '保存地图元素'}
      okText={form?.id ? '保存修改' : '保存元素'}
      cancelText="取消"
      okButtonProps={{ disabled: !form?.name.trim() || props.saving }}
      onOk={props.onSave}
      onCancel={props.onCancel}
      destroyOnHidden
    >
      {form && (
        <Space orientation="vertical" style={{ width: '100%' }}>
          <label>名称<Input value={form.name} onChange={(e) => props.onChange({ ...form, name: e.target.value })} /></label>
          <label>类型<Select style={{ width: '100%' }} value={form.semanticType} onChange={(v) => props.onChange({ ...form, semanticType: v })} options={SEMANTIC_TYPES.map(([value, label]) => ({ value, label }))} /></label>
          <label>
            绑定条目
            <Select
              data-testid="map-bind-entry"
              style={{ width: '100%' }}
              showSearch
              filterOption={false}
              onSearch={setQuery}
              value={form.bindEntryId}
              onChange={(v) => {
                props.onChange({ ...form, bindEntryId: v });
                setQuery('');
              }}
              options={options}
            />
          </label>
          <label>备注<Input.TextArea value={form.description} onChange={(e) => props.onChange({ ...form, description: e.target.value })} /></label>
        </Space>
      )}
    </Modal>
  );
}
