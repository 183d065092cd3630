// One field of the card structure: its header with the ordering and copy/remove actions, and, when
// open, every setting of the field with the settings of its type and its display rule.
import { Button, Input, Segmented, Select, Switch, Tag } from 'antd';
import type { FieldDefinition } from '../../store/records';
import { labelOf, typeOptions, typeRule } from './catalogue';
import { ConditionEditor } from './ConditionEditor';
import { useEditor } from './editorContext';
import { patchField, type FieldPatch } from './fieldPatches';
import { CommitInput } from './CommitInput';
import { TypeSections } from './TypeSettings';
import type { FieldView, ModuleDraftEdit, VisibilityCondition } from './types';

interface Props {
  field: FieldDefinition;
  view?: FieldView;
  problem?: string;
  first: boolean;
  last: boolean;
  open: boolean;
  onToggle: () => void;
}

export function FieldCard({ field, view, problem, first, last, open, onToggle }: Props) {
  const { store, catalogue, worldModules, run } = useEditor();
  const id = field.id;
  const patch = (p: FieldPatch) => store.patch(patchField(id, p));
  const edit = (e: ModuleDraftEdit) => run(e);
  const rule = typeRule(catalogue, field.type);
  const label = field.label.trim() || '未命名填写项';

  return (
    <article className={open ? 'lk-field-card lk-field-card-open' : 'lk-field-card'} data-field-key={field.key}>
      <header className="lk-field-head">
        <button type="button" className="lk-field-title" onClick={onToggle} aria-expanded={open}>
          <span className="lk-field-order">{field.order}</span>
          <strong>{label}</strong>
          <Tag>{labelOf(catalogue.fieldTypes, field.type)}</Tag>
          <code className="lk-field-key">{field.key || '（无标识）'}</code>
          {field.required && <Tag color="red">必填</Tag>}
          {field.visibilityCondition != null && <Tag color="blue">有显示规则</Tag>}
        </button>
        <div className="lk-field-actions">
          <Button size="small" onClick={() => void edit({ op: 'duplicateField', fieldId: id })}>
            复制
          </Button>
          <Button size="small" disabled={first} onClick={() => void edit({ op: 'moveFieldUp', fieldId: id })}>
            上移
          </Button>
          <Button size="small" disabled={last} onClick={() => void edit({ op: 'moveFieldDown', fieldId: id })}>
            下移
          </Button>
          <Button size="small" danger onClick={() => void edit({ op: 'removeField', fieldId: id })}>
            删除
          </Button>
        </div>
      </header>
      {problem && <p className="lk-field-problem">{problem}</p>}
      {open && (
        <div className="lk-field-body">
          <div className="lk-field-grid">
            <label className="lk-setting">
              <span>填写项名称</span>
              <Input value={field.label} onChange={(e) => patch({ label: e.target.value })} />
            </label>
            <label className="lk-setting">
              <span>内部标识</span>
              <CommitInput
                value={field.key}
                disabled={Boolean(view?.keyLocked)}
                title={view?.keyLocked ? '该模块已有条目在使用，暂不能修改内部标识' : undefined}
                onCommit={(key) => run({ op: 'setFieldKey', fieldId: id, key })}
              />
            </label>
            <label className="lk-setting">
              <span>类型</span>
              <Select
                className="lk-setting-select"
                value={field.type}
                options={typeOptions(catalogue)}
                onChange={(type: string) => void edit({ op: 'changeFieldType', fieldId: id, type })}
              />
            </label>
            <label className="lk-setting">
              <span>分组</span>
              <Input value={field.groupName ?? ''} placeholder="留空时按普通/进阶归入" onChange={(e) => patch({ groupName: e.target.value })} />
            </label>
            <label className="lk-setting">
              <span>提示文字</span>
              <Input value={field.placeholder ?? ''} onChange={(e) => patch({ placeholder: e.target.value })} />
            </label>
            <label className="lk-setting">
              <span>填写说明</span>
              <Input.TextArea autoSize value={field.helpText ?? ''} onChange={(e) => patch({ helpText: e.target.value })} />
            </label>
          </div>
          <div className="lk-field-switches">
            <label className="lk-switch">
              <Switch size="small" checked={field.required} onChange={(on) => patch({ required: on })} /> 必填
            </label>
            <Segmented
              size="small"
              value={field.advanced ? 'advanced' : 'basic'}
              options={[
                { value: 'basic', label: '普通' },
                { value: 'advanced', label: '进阶' },
              ]}
              onChange={(v) => patch({ advanced: v === 'advanced' })}
            />
            <label className="lk-switch">
              <Switch
                size="small"
                disabled={!rule?.filterable}
                checked={Boolean(rule?.filterable && field.filterable)}
                onChange={(on) => patch({ filterable: on })}
              />{' '}
              可用于筛选
            </label>
            <label className="lk-switch">
              <Switch
                size="small"
                disabled={!rule?.conditionable}
                checked={Boolean(rule?.conditionable && field.conditionable)}
                onChange={(on) => patch({ conditionable: on })}
              />{' '}
              可作为显示条件
            </label>
          </div>
          <TypeSections
            catalogue={catalogue}
            worldModules={worldModules}
            type={field.type}
            values={field}
            precisions={view?.precisions ?? []}
            onPatch={patch}
            onEdit={(e) => run({ ...e, fieldId: id } as ModuleDraftEdit)}
          />
          <section className="lk-field-part">
            <h4>显示规则</h4>
            <ConditionEditor
              fieldId={id}
              condition={field.visibilityCondition as VisibilityCondition | undefined}
              view={view}
              onEdit={(e) => void edit(e)}
            />
          </section>
        </div>
      )}
    </article>
  );
}
