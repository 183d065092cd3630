// The entry editor's annotations ("创作批注"): a new annotation on the entry, one of its fields or its
// career section, with its kind; the entry's annotations, open ones or all, with their counts, to
// complete, reopen or delete. Everything here takes effect at once, apart from the editor's draft.
import { Button, Input, Radio, Segmented, Select } from 'antd';
import { useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import type { FieldDefinition } from '../../../store/records';
import { useNotices } from '../../modules/notices';
import { AnnotationList } from './AnnotationList';
import { KINDS, POSITIONS, type AnnotationPosition } from './annotationLabels';
import type { EntryAnnotationStore } from './EntryAnnotationStore';
import './panels.css';

interface Props {
  annotations: EntryAnnotationStore;
  worldId: string;
  /** The stored entry; undefined for a new one. */
  entryId: string | undefined;
  /** The module's fields, for the field position and the labels of field annotations. */
  fields: FieldDefinition[];
}

export function AnnotationPanel({ annotations, worldId, entryId, fields }: Props) {
  const state = useSyncExternalStore(annotations.subscribe, annotations.getState);
  const notices = useNotices();
  const root = useRef<HTMLDivElement>(null);
  const ordered = useMemo(() => [...fields].sort((a, b) => (a.order ?? 0) - (b.order ?? 0)), [fields]);
  const fieldLabels = useMemo(() => new Map(ordered.map((f) => [f.key, f.label || f.key])), [ordered]);

  useEffect(() => annotations.open(worldId, entryId), [annotations, worldId, entryId]);
  useEffect(() => {
    if (state.focusTick > 0) root.current?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  }, [state.focusTick]);

  if (!entryId) {
    return (
      <div className="lk-entry-panel" ref={root}>
        <p className="lk-muted">先保存设定后，再添加创作批注。</p>
      </div>
    );
  }
  const kind = KINDS.find((k) => k.value === state.kind) ?? KINDS[0];
  const panel = state.panel;
  return (
    <div className="lk-entry-panel lk-annotation-panel" ref={root}>
      <div className="lk-annotation-form">
        <label className="lk-panel-label">批注位置</label>
        <Radio.Group
          aria-label="批注位置"
          optionType="button"
          value={state.position}
          options={POSITIONS}
          onChange={(e) => annotations.setPosition(e.target.value as AnnotationPosition, ordered[0]?.key ?? '')}
        />
        {state.position === 'field' && (
          <Select
            aria-label="选择填写项"
            className="lk-annotation-field"
            placeholder="选择填写项"
            value={state.fieldKey || undefined}
            options={ordered.map((f) => ({ value: f.key, label: f.label || f.key }))}
            onChange={(key: string) => annotations.setFieldKey(key)}
          />
        )}
        <label className="lk-panel-label">批注类型</label>
        {/* Toggle buttons rather than radios: a radio would be one more control labelled "备注" on the page. */}
        <div className="lk-annotation-kinds" role="group" aria-label="批注类型">
          {KINDS.map((k) => (
            <Button
              key={k.value}
              size="small"
              type={k.value === kind.value ? 'primary' : 'default'}
              aria-pressed={k.value === kind.value}
              title={k.description}
              onClick={() => annotations.setKind(k.value)}
            >
              {k.label}
            </Button>
          ))}
        </div>
        <p className="lk-muted">{kind.description}</p>
        <Input.TextArea
          aria-label="批注内容"
          value={state.content}
          maxLength={4000}
          autoSize={{ minRows: 2, maxRows: 8 }}
          placeholder="写下需要记录的备注、待确认点或灵感"
          onChange={(e) => annotations.setContent(e.target.value)}
        />
        <Button type="primary" loading={state.busy} onClick={() => void annotations.add(notices)}>
          添加批注
        </Button>
      </div>
      <div className="lk-annotation-filter">
        <Segmented
          aria-label="批注筛选"
          value={state.filter}
          options={[
            { value: 'open', label: '未处理' },
            { value: 'all', label: '全部' },
          ]}
          onChange={(value) => annotations.setFilter(value as 'open' | 'all')}
        />
        <span className="lk-annotation-count">{`未处理 ${panel?.openCount ?? 0}`}</span>
        <span className="lk-annotation-count">{`已完成 ${panel?.resolvedCount ?? 0}`}</span>
      </div>
      {!panel ? (
        <p className="lk-muted">正在读取当前设定的批注。</p>
      ) : (
        <AnnotationList
          items={state.filter === 'open' ? panel.annotations.filter((a) => a.status === 'open') : panel.annotations}
          filter={state.filter}
          busy={state.busy}
          fieldLabels={fieldLabels}
          onStatus={(id, status) => void annotations.setStatus(id, status, notices)}
          onDelete={(id) => void annotations.remove(id, notices)}
        />
      )}
    </div>
  );
}
