// The card structure: every field as a card in order, opened one by one, and the drag list that
// puts them in a new order in one go.
import { Button, Empty } from 'antd';
import { useMemo, useState } from 'react';
import type { FieldDefinition } from '../../store/records';
import { labelOf } from './catalogue';
import { useEditor } from './editorContext';
import { FieldCard } from './FieldCard';
import { SortDialog } from './SortableList';
import type { ModuleEditorView } from './types';

export function FieldList({ fields, view }: { fields: FieldDefinition[]; view?: ModuleEditorView }) {
  const { catalogue, run } = useEditor();
  const [open, setOpen] = useState<ReadonlySet<string>>(new Set());
  const [sorting, setSorting] = useState(false);
  const ordered = useMemo(() => [...fields].sort((a, b) => a.order - b.order), [fields]);
  const views = useMemo(() => new Map((view?.fields ?? []).map((f) => [f.id, f])), [view]);
  const problems = useMemo(() => new Map((view?.problems ?? []).map((p) => [p.fieldId, p.text])), [view]);
  const items = useMemo(
    () => ordered.map((f) => ({ id: f.id, label: f.label.trim() || '未命名填写项', hint: labelOf(catalogue.fieldTypes, f.type) })),
    [ordered, catalogue],
  );
  const toggle = (id: string) =>
    setOpen((prev) => {
      const next = new Set(prev);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  const allOpen = ordered.length > 0 && ordered.every((f) => open.has(f.id));

  const finishSort = async (ids: string[]) => {
    if (await run({ op: 'reorderFields', ids })) {
      setSorting(false);
      setOpen(new Set());
    }
  };

  return (
    <div className="lk-field-list">
      <div className="lk-section-tools">
        <span className="lk-muted">{`共 ${ordered.length} 个填写项`}</span>
        <span className="lk-world-row-spacer" />
        {ordered.length > 0 && (
          <Button size="small" onClick={() => setOpen(allOpen ? new Set() : new Set(ordered.map((f) => f.id)))}>
            {allOpen ? '全部收起' : '全部展开'}
          </Button>
        )}
        {ordered.length >= 2 && (
          <Button size="small" onClick={() => setSorting(true)}>
            调整顺序
          </Button>
        )}
      </div>
      {ordered.length === 0 ? (
        <Empty description="还没有填写项，可以在下方新增，或从模板开始。" />
      ) : (
        ordered.map((f, i) => (
          <FieldCard
            key={f.id}
            field={f}
            view={views.get(f.id)}
            problem={problems.get(f.id)}
            first={i === 0}
            last={i === ordered.length - 1}
            open={open.has(f.id)}
            onToggle={() => toggle(f.id)}
          />
        ))
      )}
      <SortDialog
        open={sorting}
        title="调整填写项顺序"
        intro="拖动填写项调整顺序，也可以用键盘：聚焦后按空格拿起，方向键移动，再按空格放下。"
        items={items}
        onDone={(ids) => void finishSort(ids)}
        onCancel={() => setSorting(false)}
      />
    </div>
  );
}
