// "更多筛选": a control for each filterable field of the active module and the filter on a reference
// field and its target. The choices come from the core's answer; the page only keeps what is chosen.
import { Button, Input, InputNumber, Select } from 'antd';
import type { FieldFilters } from './entryListFormat';
import type { EntryListFilterField, EntryListPage, FieldFilterOperator } from './types';

const NUMBER_OPERATORS: { value: FieldFilterOperator; label: string }[] = [
  { value: 'equals', label: '等于' },
  { value: 'gte', label: '大于等于' },
  { value: 'lte', label: '小于等于' },
  { value: 'gt', label: '大于' },
  { value: 'lt', label: '小于' },
  { value: 'notEmpty', label: '已填写' },
  { value: 'empty', label: '未填写' },
];
const NONE = '';

interface FieldProps {
  field: EntryListFilterField;
  filters: FieldFilters;
  onFilter(key: string, op: FieldFilterOperator, value?: string): void;
}

function FieldControl({ field, filters, onFilter }: FieldProps) {
  const current = filters[field.key];
  if (field.control === 'entryRef' || field.control === 'select') {
    const choices =
      field.control === 'entryRef'
        ? (field.choices ?? []).map((c) => ({ value: c.id, label: c.label }))
        : (field.options ?? []).map((o) => ({ value: o, label: o }));
    return (
      <Select
        showSearch={{ optionFilterProp: 'label' }}
        value={current?.value ?? NONE}
        options={[{ value: NONE, label: '不筛选' }, ...choices]}
        onChange={(v: string) => onFilter(field.key, 'equals', v)}
        aria-label={field.label}
      />
    );
  }
  if (field.control === 'number') {
    const op = current?.op ?? 'equals';
    const presence = op === 'empty' || op === 'notEmpty';
    return (
      <span className="lk-entry-number-filter">
        <Select
          value={op}
          options={NUMBER_OPERATORS}
          onChange={(next: FieldFilterOperator) => onFilter(field.key, next, current?.value)}
          aria-label={field.label}
          popupMatchSelectWidth={false}
        />
        <InputNumber
          placeholder="数值"
          disabled={presence}
          value={current?.value === undefined || presence ? null : Number(current.value)}
          onChange={(v) => onFilter(field.key, op, v === null ? '' : String(v))}
        />
      </span>
    );
  }
  return (
    <Input
      allowClear
      placeholder="输入要包含的内容"
      defaultValue={current?.value ?? ''}
      onPressEnter={(e) => onFilter(field.key, 'includes', e.currentTarget.value)}
      onBlur={(e) => onFilter(field.key, 'includes', e.currentTarget.value)}
      aria-label={field.label}
    />
  );
}

export interface FilterPanelProps {
  page: EntryListPage;
  filters: FieldFilters;
  onFilter(key: string, op: FieldFilterOperator, value?: string): void;
  onClearFilters(): void;
  onReferenceField(moduleId: string, fieldKey: string): void;
  onReferenceTarget(targetId: string): void;
  onClearReference(): void;
}

export function EntryFilterPanel(props: FilterPanelProps) {
  const { page } = props;
  const refKey = page.state.refModule && page.state.refField ? `${page.state.refModule}::${page.state.refField}` : undefined;
  return (
    <section className="lk-entry-filters" aria-label="更多筛选">
      {page.state.moduleId && (
        <div className="lk-entry-filter-group">
          <h4>填写项和关联条件</h4>
          {page.filterFields.length === 0 ? (
            <p className="lk-muted">
              当前设定分类还没有开启“可筛选”的填写项。可到设定分类编辑页，把单选、多选、引用、数字等填写项设为“可筛选”。
            </p>
          ) : (
            <div className="lk-entry-filter-grid">
              {page.filterFields.map((f) => (
                <label key={f.key} className="lk-entry-control">
                  <span>{f.label}</span>
                  <FieldControl field={f} filters={props.filters} onFilter={props.onFilter} />
                </label>
              ))}
              <Button onClick={props.onClearFilters} disabled={Object.keys(props.filters).length === 0}>
                清除填写项筛选
              </Button>
            </div>
          )}
        </div>
      )}
      {page.referenceFields.length > 0 && (
        <div className="lk-entry-filter-group">
          <h4>按关联填写项</h4>
          <div className="lk-entry-filter-grid">
            <Select
              placeholder="按关联填写项"
              value={refKey}
              options={page.referenceFields.map((f) => ({ value: f.key, label: f.label }))}
              onChange={(key: string) => {
                const f = page.referenceFields.find((r) => r.key === key);
                if (f) props.onReferenceField(f.moduleId, f.fieldKey);
              }}
              aria-label="按关联填写项"
              popupMatchSelectWidth={false}
            />
            <label className="lk-entry-control">
              <span>关联到</span>
              <Select
                showSearch={{ optionFilterProp: 'label' }}
                placeholder="选择一个被关联设定"
                disabled={!refKey}
                value={page.state.refTarget ?? undefined}
                options={page.referenceTargets.map((c) => ({ value: c.id, label: c.label }))}
                onChange={(id: string) => props.onReferenceTarget(id)}
                aria-label="关联到"
                popupMatchSelectWidth={false}
              />
            </label>
            <Button onClick={props.onClearReference} disabled={!refKey}>
              清除关联筛选
            </Button>
          </div>
          <p className="lk-muted">例如：人物资料的“所属势力” = 某势力。</p>
        </div>
      )}
    </section>
  );
}
