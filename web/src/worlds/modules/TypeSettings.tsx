// The settings that only some field types have: the options of choice fields, the timeline settings
// of date fields and the reference scope and mode of entry-reference fields; the field card and the
// new-field form show them alike.
import { Checkbox, Radio, Select, Switch } from 'antd';
import type { FieldDefinition } from '../../store/records';
import { typeRule } from './catalogue';
import type { FieldPatch } from './fieldPatches';
import { OptionEditor } from './OptionEditor';
import type { ModuleDraftEdit, ModuleRef, ModuleSchemaCatalogue } from './types';

interface DateProps {
  catalogue: ModuleSchemaCatalogue;
  timeline?: boolean;
  calendarRole?: string;
  timelineDisplay?: string;
  precisions: string[];
  onPatch: (patch: FieldPatch) => void;
  onTogglePrecision: (precision: string, on: boolean) => void;
}

export function DateSettings({ catalogue, timeline, calendarRole, timelineDisplay, precisions, onPatch, onTogglePrecision }: DateProps) {
  return (
    <div className="lk-type-settings">
      <label className="lk-setting">
        <span>时间线</span>
        <Switch
          checked={timeline !== false}
          checkedChildren="写入"
          unCheckedChildren="不写入"
          onChange={(on) => onPatch({ timeline: on })}
        />
      </label>
      <label className="lk-setting">
        <span>时间角色</span>
        <Select
          className="lk-setting-select"
          value={calendarRole || 'custom'}
          options={catalogue.calendarRoles}
          onChange={(value) => onPatch({ calendarRole: value })}
        />
      </label>
      <label className="lk-setting">
        <span>时间线显示</span>
        <Select
          className="lk-setting-select"
          value={timelineDisplay ?? ''}
          options={catalogue.timelineDisplays}
          onChange={(value) => onPatch({ timelineDisplay: value })}
        />
      </label>
      <div className="lk-setting">
        <span>允许的精度</span>
        <div className="lk-precisions">
          {catalogue.precisions.map((p) => (
            <Checkbox key={p.value} checked={precisions.includes(p.value)} onChange={(e) => onTogglePrecision(p.value, e.target.checked)}>
              {p.label}
            </Checkbox>
          ))}
        </div>
      </div>
    </div>
  );
}

interface ReferenceProps {
  catalogue: ModuleSchemaCatalogue;
  worldModules: ModuleRef[];
  allowedModuleIds?: string[];
  referenceMode?: string;
  onPatch: (patch: FieldPatch) => void;
}

export function ReferenceSettings({ catalogue, worldModules, allowedModuleIds = [], referenceMode, onPatch }: ReferenceProps) {
  const known = new Set(worldModules.map((m) => m.id));
  const options = [
    ...worldModules.map((m) => ({ value: m.id, label: m.name })),
    ...allowedModuleIds.filter((id) => !known.has(id)).map((id) => ({ value: id, label: '已删除模块' })),
  ];
  return (
    <div className="lk-type-settings">
      <label className="lk-setting lk-setting-wide">
        <span>可引用的分类</span>
        <Select
          mode="multiple"
          className="lk-setting-select"
          value={allowedModuleIds}
          options={options}
          placeholder="不限制"
          onChange={(ids: string[]) => onPatch({ allowedModuleIds: ids })}
        />
      </label>
      {allowedModuleIds.length === 0 && <p className="lk-muted">未限制，当前世界中的所有条目都可以被选择。</p>}
      <Radio.Group
        className="lk-reference-modes"
        value={referenceMode === 'multiple' ? 'multiple' : 'single'}
        onChange={(e) => onPatch({ referenceMode: e.target.value as string })}
      >
        {catalogue.referenceModes.map((m) => (
          <Radio key={m.value} value={m.value}>
            {m.label}
          </Radio>
        ))}
      </Radio.Group>
    </div>
  );
}

type TypeValues = Pick<
  FieldDefinition,
  'options' | 'optionGroups' | 'timeline' | 'calendarRole' | 'timelineDisplay' | 'allowedModuleIds' | 'referenceMode'
>;

interface TypeSectionsProps {
  catalogue: ModuleSchemaCatalogue;
  worldModules: ModuleRef[];
  type: string;
  values: TypeValues;
  precisions: string[];
  onPatch: (patch: FieldPatch) => void;
  /** Option edits and precision switches, without the field id (the caller knows which field). */
  onEdit: (edit: ModuleDraftEdit) => Promise<boolean>;
}

export function TypeSections({ catalogue, worldModules, type, values, precisions, onPatch, onEdit }: TypeSectionsProps) {
  const rule = typeRule(catalogue, type);
  return (
    <>
      {rule?.select && (
        <section className="lk-field-part">
          <h4>选项</h4>
          <OptionEditor type={type} options={values.options} optionGroups={values.optionGroups} onEdit={onEdit} />
        </section>
      )}
      {rule?.date && (
        <section className="lk-field-part">
          <h4>日期设置</h4>
          <DateSettings
            catalogue={catalogue}
            timeline={values.timeline}
            calendarRole={values.calendarRole}
            timelineDisplay={values.timelineDisplay}
            precisions={precisions}
            onPatch={onPatch}
            onTogglePrecision={(precision, on) => void onEdit({ op: 'togglePrecision', precision, on })}
          />
        </section>
      )}
      {rule?.reference && (
        <section className="lk-field-part">
          <h4>引用设置</h4>
          <ReferenceSettings
            catalogue={catalogue}
            worldModules={worldModules}
            allowedModuleIds={values.allowedModuleIds}
            referenceMode={values.referenceMode}
            onPatch={onPatch}
          />
        </section>
      )}
    </>
  );
}
