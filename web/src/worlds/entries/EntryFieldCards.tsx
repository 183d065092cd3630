// The module's fields as cards, in the groups and with the visibility the core worked out for the
// draft: required asterisk, type label, condition tip, and the value editor of each type.
import { Button } from 'antd';
import { useState } from 'react';
import { labelOf, typeOptions, useCatalogue } from '../modules/catalogue';
import type { EditorCalendar, EntryDraft, EntryEditorStore, EntryEditorView } from './EntryEditorStore';
import { EntryFieldInput } from './EntryFieldInput';

interface Props {
  store: EntryEditorStore;
  draft: EntryDraft;
  view: EntryEditorView | undefined;
  /** Inputs start again from the draft when it is replaced as a whole. */
  revision: number;
  calendar: EditorCalendar | undefined;
  dateErrors: Record<string, string>;
  /** For a stored entry: each field's number of annotations and its "批注" button's action. */
  annotationCounts?: Record<string, number>;
  onAnnotate?: (fieldKey: string) => void;
}

export function EntryFieldCards({ store, draft, view, revision, calendar, dateErrors, annotationCounts, onAnnotate }: Props) {
  const catalogue = useCatalogue();
  // Groups the user opened or closed, against their starting state (advanced groups start closed).
  const [toggled, setToggled] = useState<ReadonlySet<string>>(new Set());
  if (!view) return <p className="lk-muted">正在整理填写项</p>;
  if (view.groups.length === 0 && !view.hiddenNotice) {
    return <p className="lk-muted">这个分类还没有填写项。可以到分类编辑里为它添加。</p>;
  }
  const toggle = (name: string) =>
    setToggled((s) => {
      const next = new Set(s);
      if (!next.delete(name)) next.add(name);
      return next;
    });
  return (
    <div className="lk-entry-fields">
      {view.hiddenNotice && <p className="lk-muted lk-hidden-notice">{view.hiddenNotice}</p>}
      {view.groups.map((group) => {
        const open = group.advanced === toggled.has(group.name);
        return (
          <div key={group.name} className="lk-entry-field-group" data-group={group.name}>
            <Button type="text" className="lk-group-toggle" aria-expanded={open} onClick={() => toggle(group.name)}>
              {`${open ? '▾' : '▸'} ${group.name}`}
            </Button>
            {open &&
              group.fields.map((field) => (
                <div key={`${field.key}:${revision}`} className="lk-entry-field-card" data-field-key={field.key}>
                  <div className="lk-entry-field-head">
                    <strong>{field.label || field.key}</strong>
                    {field.required && (
                      <span className="lk-required" aria-label="必填">
                        *
                      </span>
                    )}
                    <span className="lk-field-type">
                      {catalogue ? labelOf(typeOptions(catalogue), field.type) : field.type}
                    </span>
                    {onAnnotate && (
                      <Button size="small" type="text" className="lk-field-annotate" onClick={() => onAnnotate(field.key)}>
                        {`批注 ${annotationCounts?.[field.key] ?? 0}`}
                      </Button>
                    )}
                  </div>
                  {field.helpText && <p className="lk-muted">{field.helpText}</p>}
                  {view.tips[field.key] && <p className="lk-condition-tip">{view.tips[field.key]}</p>}
                  <EntryFieldInput
                    store={store}
                    field={field}
                    value={draft.fieldValues[field.key]}
                    calendar={calendar}
                    dateError={dateErrors[field.key]}
                  />
                </div>
              ))}
          </div>
        );
      })}
    </div>
  );
}
