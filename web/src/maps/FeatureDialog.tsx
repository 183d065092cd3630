// The dialog that names a new feature or edits one: name, semantic type, bound entry and note.
import { Input, Modal, Select, Space } from 'antd';
import { SEMANTIC_TYPES } from './mapVocabulary';

export interface FeatureForm {
  id?: string;
  name: string;
  semanticType: string;
  bindEntryId: string;
  description: string;
}

export function FeatureDialog(props: {
  form: FeatureForm | null;
  entries: { id: string; title: string }[];
  saving: boolean;
  onChange: (form: FeatureForm) => void;
  onSave: () => void;
  onCancel: () => void;
}) {
  const { form } = props;
  return (
    <Modal
      open={form !== null}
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
              optionFilterProp="label"
              value={form.bindEntryId}
              onChange={(v) => props.onChange({ ...form, bindEntryId: v })}
              options={[{ value: '', label: '不绑定条目' }, ...props.entries.map((e) => ({ value: e.id, label: e.title }))]}
            />
          </label>
          <label>备注<Input.TextArea value={form.description} onChange={(e) => props.onChange({ ...form, description: e.target.value })} /></label>
        </Space>
      )}
    </Modal>
  );
}
