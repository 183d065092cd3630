// The new-field form: a partial field definition filled in here, its options and type settings
// converted by the core, added to the draft with a generated key when the key is left empty.
import { Button, Input, Select, Switch } from 'antd';
import { useEffect, useState } from 'react';
import { moduleSchema } from '../../api';
import { typeOptions } from './catalogue';
import { useEditor } from './editorContext';
import { useNotices } from './notices';
import type { FieldPatch } from './fieldPatches';
import { TypeSections } from './TypeSettings';
import type { FieldForm, ModuleDraftEdit } from './types';

export function NewFieldForm({ resetKey }: { resetKey: string }) {
  const { catalogue, worldModules, run } = useEditor();
  const notification = useNotices();
  const [form, setForm] = useState<FieldForm>(catalogue.blankField);
  useEffect(() => setForm(catalogue.blankField), [resetKey, catalogue]);
  const patch = (p: FieldPatch | Partial<FieldForm>) => setForm((f) => ({ ...f, ...p }) as FieldForm);

  const editForm = async (edit: ModuleDraftEdit): Promise<boolean> => {
    try {
      const answer = await moduleSchema.editFieldForm({ form, edit });
      if (answer.refused) {
        notification.warning({ title: answer.refused.title, description: answer.refused.text });
        return false;
      }
      setForm(answer.field);
      return true;
    } catch (error) {
      console.warn('[ModuleSchemaEditor] field form edit failed:', error);
      return false;
    }
  };

  const add = async () => {
    if (await run({ op: 'addField', field: form })) setForm(catalogue.blankField);
  };

  return (
    <div className="lk-new-field">
      <div className="lk-field-grid">
        <label className="lk-setting">
          <span>填写项名称</span>
          <Input value={form.label} placeholder="例如：身份、所属势力" onChange={(e) => patch({ label: e.target.value })} />
        </label>
        <label className="lk-setting">
          <span>内部标识</span>
          <Input value={form.key} placeholder="留空时根据名称自动生成" onChange={(e) => patch({ key: e.target.value })} />
        </label>
        <label className="lk-setting">
          <span>类型</span>
          <Select
            className="lk-setting-select"
            value={form.type}
            options={typeOptions(catalogue)}
            onChange={(type: string) => void editForm({ op: 'changeFieldType', type })}
          />
        </label>
        <label className="lk-setting">
          <span>分组</span>
          <Input value={form.groupName} placeholder="留空时按普通/进阶归入" onChange={(e) => patch({ groupName: e.target.value })} />
        </label>
        <label className="lk-setting">
          <span>提示文字</span>
          <Input value={form.placeholder} onChange={(e) => patch({ placeholder: e.target.value })} />
        </label>
        <label className="lk-setting">
          <span>填写说明</span>
          <Input value={form.helpText} onChange={(e) => patch({ helpText: e.target.value })} />
        </label>
      </div>
      <div className="lk-field-switches">
        <label className="lk-switch">
          <Switch size="small" checked={form.required} onChange={(on) => patch({ required: on })} /> 必填
        </label>
        <label className="lk-switch">
          <Switch size="small" checked={form.advanced} onChange={(on) => patch({ advanced: on })} /> 进阶填写项
        </label>
      </div>
      <TypeSections
        catalogue={catalogue}
        worldModules={worldModules}
        type={form.type}
        values={form}
        precisions={form.allowedPrecisions ?? []}
        onPatch={patch}
        onEdit={editForm}
      />
      <Button type="primary" disabled={!form.label.trim()} onClick={() => void add()}>
        添加填写项
      </Button>
    </div>
  );
}
