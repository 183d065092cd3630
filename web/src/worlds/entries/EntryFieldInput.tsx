// The value editor of one field, by its type: text boxes, option buttons, chips for tags fields, world
// dates and date ranges, and the reference picker. What is stored is always the core's normalised
// value; a text box keeps what was typed meanwhile.
import { Button, Input, Tag } from 'antd';
import { useEffect, useState } from 'react';
import { entryRules } from '../../api';
import type { FieldDefinition } from '../../store/records';
import type { EditorCalendar, EntryEditorStore } from './EntryEditorStore';
import { ReferencePicker } from './ReferencePicker';
import { TagInput } from './TagInput';
import { WorldDateInput } from './WorldDateInput';
import { WorldDateRangeInput } from './WorldDateRangeInput';
import './entryFields.css';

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

/** The tags a tags field holds: its list, or the tags the core reads in a value kept as typed text. */
function useFieldTags(field: FieldDefinition, value: unknown): string[] {
  const [read, setRead] = useState<string[]>([]);
  const typed = typeof value === 'string' ? value : null;
  useEffect(() => {
    let live = true;
    if (typed === null) return;
    entryRules.normaliseFieldValue({ field, value: typed }).then(
      (tags) => live && setRead(stringList(tags)),
      (e: unknown) => console.warn('[EntryFieldInput] tags failed:', e),
    );
    return () => {
      live = false;
    };
  }, [field, typed]);
  return typed === null ? stringList(value) : read;
}

function TagsValue({ store, field, value }: Props) {
  const tags = useFieldTags(field, value);
  return (
    <TagInput
      values={tags}
      ariaLabel={field.label}
      placeholder={field.placeholder || '输入后回车，可用逗号或顿号一次添加多个'}
      onAdd={(text) => void store.addFieldTags(field, text)}
      onRemove={(tag) => void store.setFieldValue(field, tags.filter((t) => t !== tag))}
    />
  );
}

export function EntryFieldInput({ calendar, dateError, ...props }: Props & DateContext) {
  switch (props.field.type) {
    case 'worldDate':
      return <WorldDateInput {...props} calendar={calendar} error={dateError} />;
    case 'worldDateRange':
      return <WorldDateRangeInput {...props} calendar={calendar} />;
    case 'entryRef':
      return <ReferencePicker {...props} />;
    case 'textarea':
      return <TextValue {...props} multiline />;
    case 'singleSelect':
      return <SingleSelect {...props} />;
    case 'multiSelect':
      return <MultiSelect {...props} />;
    case 'tags':
      return <TagsValue {...props} />;
    default:
      return <TextValue {...props} multiline={false} />;
  }
}
