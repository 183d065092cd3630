// The value editor of one field, by its type: text boxes, option buttons, and chips for tags fields.
// What is stored is always the core's normalised value; a text box keeps what was typed meanwhile.
import { Button, Input, Tag } from 'antd';
import { useState } from 'react';
import type { FieldDefinition } from '../../store/records';
import type { EditorCalendar, EntryEditorStore } from './EntryEditorStore';
import { TagInput } from './TagInput';
import { WorldDateInput } from './WorldDateInput';

interface Props {
  store: EntryEditorStore;
  field: FieldDefinition;
  value: unknown;
}

interface DateContext {
  calendar: EditorCalendar | undefined;
  dateError: string | undefined;
}

const stringList = (v: unknown): string[] => (Array.isArray(v) ? v.filter((s): s is string => typeof s === 'string') : []);

/** The options a select offers: its own, or those of its option groups, each once. */
function optionsOf(field: FieldDefinition): string[] {
  const groups = field.optionGroups ?? [];
  if (groups.length === 0) return field.options ?? [];
  return [...new Set(groups.flatMap((g) => g.options).filter((o) => o !== ''))];
}

function TextValue({ store, field, value, multiline }: Props & { multiline: boolean }) {
  const [typed, setTyped] = useState(typeof value === 'string' ? value : '');
  const change = (next: string) => {
    setTyped(next);
    void store.setFieldValue(field, next);
  };
  const Box = multiline ? Input.TextArea : Input;
  return (
    <Box
      aria-label={field.label}
      value={typed}
      placeholder={field.placeholder}
      {...(multiline ? { autoSize: { minRows: 3, maxRows: 10 } } : {})}
      onChange={(e: { target: { value: string } }) => change(e.target.value)}
    />
  );
}

function SingleSelect({ store, field, value }: Props) {
  return (
    <div className="lk-option-buttons">
      {optionsOf(field).map((option) => (
        <Button
          key={option}
          type={value === option ? 'primary' : 'default'}
          aria-pressed={value === option}
          onClick={() => void store.setFieldValue(field, option)}
        >
          {option}
        </Button>
      ))}
    </div>
  );
}

function MultiSelect({ store, field, value }: Props) {
  const chosen = stringList(value);
  const toggle = (option: string) =>
    void store.setFieldValue(field, chosen.includes(option) ? chosen.filter((o) => o !== option) : [...chosen, option]);
  const buttons = (options: string[]) =>
    options.map((option) => (
      <Button
        key={option}
        type={chosen.includes(option) ? 'primary' : 'default'}
        aria-pressed={chosen.includes(option)}
        onClick={() => toggle(option)}
      >
        {option}
      </Button>
    ));
  const groups = field.optionGroups ?? [];
  return (
    <div>
      {groups.length > 0 ? (
        groups.map((g) => (
          <div key={g.id} className="lk-option-group">
            <span className="lk-muted">{g.name}</span>
            <div className="lk-option-buttons">{buttons(g.options)}</div>
          </div>
        ))
      ) : (
        <div className="lk-option-buttons">{buttons(field.options ?? [])}</div>
      )}
      {chosen.length > 0 && (
        <div className="lk-chosen-options">
          {chosen.map((o) => (
            <Tag
              key={o}
              closable
              onClose={(e) => {
                e.preventDefault();
                toggle(o);
              }}
            >
              {o}
            </Tag>
          ))}
        </div>
      )}
    </div>
  );
}

function TagsValue({ store, field, value }: Props) {
  const tags = stringList(value);
  return (
    <TagInput
      values={tags}
      ariaLabel={field.label}
      placeholder={field.placeholder || '输入后回车，逐个添加'}
      onAdd={(text) => void store.setFieldValue(field, [...tags, text])}
      onRemove={(tag) => void store.setFieldValue(field, tags.filter((t) => t !== tag))}
    />
  );
}

/** Types whose editors are not on this page yet: their stored values are kept as they are. */
const KEPT_AS_STORED = new Set(['worldDateRange', 'entryRef']);

export function EntryFieldInput({ calendar, dateError, ...props }: Props & DateContext) {
  switch (props.field.type) {
    case 'worldDate':
      return <WorldDateInput {...props} calendar={calendar} error={dateError} />;
    case 'textarea':
      return <TextValue {...props} multiline />;
    case 'singleSelect':
      return <SingleSelect {...props} />;
    case 'multiSelect':
      return <MultiSelect {...props} />;
    case 'tags':
      return <TagsValue {...props} />;
    default:
      if (KEPT_AS_STORED.has(props.field.type)) {
        return <p className="lk-muted">这个填写项暂时只能在之后的版本中编辑，已有内容会原样保留。</p>;
      }
      return <TextValue {...props} multiline={false} />;
  }
}
