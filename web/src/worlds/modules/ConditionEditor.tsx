// When a field shows in the entry editor: always, by tag, or by another field's value. The core
// splits typed values, forces exact comparison for select sources and flags values that are no
// longer options of their source.
import { Alert, Button, Radio, Select } from 'antd';
import type { ConditionInput, FieldView, ModuleDraftEdit, VisibilityCondition } from './types';

const SEPARATORS = ['、', ',', '，', '\n'];

interface Props {
  condition?: VisibilityCondition;
  view?: FieldView;
  onEdit: (edit: ModuleDraftEdit) => void;
  fieldId: string;
}

export function ConditionEditor({ condition, view, onEdit, fieldId }: Props) {
  const mode = condition?.enabled ? condition.mode : 'always';
  const set = (next: ConditionInput) => onEdit({ op: 'setCondition', fieldId, condition: next });
  const sources = view?.conditionSources ?? [];
  const source = sources.find((s) => s.key === condition?.sourceFieldKey);
  const invalid = view?.invalidConditionValues ?? [];
  const byValue = (patch: Partial<ConditionInput>) =>
    set({
      mode: 'byFieldValue',
      sourceFieldKey: condition?.sourceFieldKey ?? '',
      operator: condition?.operator ?? 'includes',
      values: condition?.values ?? [],
      ...patch,
    });

  return (
    <div className="lk-condition">
      <Radio.Group
        value={mode}
        onChange={(e) => {
          const next = e.target.value as ConditionInput['mode'];
          if (next === 'byTag') set({ mode: 'byTag', tags: [] });
          else if (next === 'byFieldValue') byValue({});
          else set({ mode: 'always' });
        }}
        options={[
          { value: 'always', label: '始终显示' },
          { value: 'byTag', label: '根据设定标签显示' },
          { value: 'byFieldValue', label: '根据其他填写内容显示', disabled: sources.length === 0 && mode !== 'byFieldValue' },
        ]}
      />
      {mode === 'byTag' && (
        <Select
          mode="tags"
          className="lk-condition-values"
          value={condition?.tags ?? []}
          tokenSeparators={SEPARATORS}
          placeholder="条目带有其中任一标签时显示"
          open={false}
          onChange={(tags: string[]) => set({ mode: 'byTag', tags })}
        />
      )}
      {mode === 'byFieldValue' && (
        <div className="lk-condition-rule">
          <Select
            className="lk-condition-source"
            value={condition?.sourceFieldKey || undefined}
            placeholder="选择来源填写项"
            options={sources.map((s) => ({ value: s.key, label: s.label }))}
            onChange={(key: string) => byValue({ sourceFieldKey: key, values: [] })}
          />
          <Radio.Group
            value={source?.select ? 'equals' : (condition?.operator ?? 'includes')}
            disabled={source?.select}
            onChange={(e) => byValue({ operator: e.target.value as 'equals' | 'includes' })}
            options={[
              { value: 'equals', label: '内容完全一样' },
              { value: 'includes', label: '内容里出现这些词' },
            ]}
          />
          {source?.select ? (
            <Select
              mode="multiple"
              className="lk-condition-values"
              value={condition?.values ?? []}
              placeholder="选择会让这个填写项显示的选项"
              options={[...new Set([...source.options, ...(condition?.values ?? [])])].map((o) => ({ value: o, label: o }))}
              onChange={(values: string[]) => byValue({ values })}
            />
          ) : (
            <Select
              mode="tags"
              className="lk-condition-values"
              value={condition?.values ?? []}
              tokenSeparators={SEPARATORS}
              open={false}
              placeholder="输入内容，多个用顿号或逗号分隔"
              onChange={(values: string[]) => byValue({ values })}
            />
          )}
          {invalid.length > 0 && (
            <Alert
              type="warning"
              showIcon
              title={`以下选项已不在来源填写项中：${invalid.join('、')}`}
              action={
                <Button size="small" onClick={() => onEdit({ op: 'clearInvalidConditionValues', fieldId })}>
                  清除失效选项
                </Button>
              }
            />
          )}
        </div>
      )}
    </div>
  );
}
