// A drag list for putting items in a new order, by pointer or keyboard; the order stays here until
// the caller takes it ("完成排序") or drops it ("取消").
import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import {
  arrayMove,
  SortableContext,
  sortableKeyboardCoordinates,
  useSortable,
  verticalListSortingStrategy,
} from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { Button, Modal } from 'antd';
import { useEffect, useRef, useState, type ReactNode } from 'react';

export interface SortableItem {
  id: string;
  label: string;
  hint?: string;
}

function Row({ item, index }: { item: SortableItem; index: number }) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({ id: item.id });
  return (
    <li
      ref={setNodeRef}
      className={isDragging ? 'lk-sortable-row lk-sortable-row-dragging' : 'lk-sortable-row'}
      style={{ transform: CSS.Transform.toString(transform), transition }}
      data-sortable-id={item.id}
      {...attributes}
      {...listeners}
    >
      <span className="lk-sortable-handle" aria-hidden>
        ⠿
      </span>
      <span className="lk-sortable-index">{index + 1}</span>
      <span className="lk-sortable-label">{item.label}</span>
      {item.hint && <span className="lk-sortable-hint">{item.hint}</span>}
    </li>
  );
}

export function SortableList({ items, onChange }: { items: SortableItem[]; onChange: (items: SortableItem[]) => void }) {
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 4 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const onDragEnd = ({ active, over }: DragEndEvent) => {
    if (!over || active.id === over.id) return;
    const from = items.findIndex((i) => i.id === active.id);
    const to = items.findIndex((i) => i.id === over.id);
    if (from >= 0 && to >= 0) onChange(arrayMove(items, from, to));
  };
  return (
    <DndContext sensors={sensors} collisionDetection={closestCenter} onDragEnd={onDragEnd}>
      <SortableContext items={items.map((i) => i.id)} strategy={verticalListSortingStrategy}>
        <ol className="lk-sortable-list">
          {items.map((item, index) => (
            <Row key={item.id} item={item} index={index} />
          ))}
        </ol>
      </SortableContext>
    </DndContext>
  );
}

/**
 * The order being edited after the items were reloaded underneath it (a change made elsewhere): the
 * user's order stays, with every item's fresh label, items gone are dropped and new ones go last.
 */
export function keepOrder(current: readonly SortableItem[], items: readonly SortableItem[]): SortableItem[] {
  const fresh = new Map(items.map((i) => [i.id, i]));
  const kept = current.flatMap((i) => {
    const item = fresh.get(i.id);
    return item ? [item] : [];
  });
  const known = new Set(current.map((i) => i.id));
  return [...kept, ...items.filter((i) => !known.has(i.id))];
}

/** The drag list in a dialog: "完成排序" hands over the ids in their new order, "取消" drops them. */
export function SortDialog({
  open,
  title,
  intro,
  items,
  busy,
  onDone,
  onCancel,
}: {
  open: boolean;
  title: string;
  intro?: ReactNode;
  items: SortableItem[];
  busy?: boolean;
  onDone: (ids: string[]) => void;
  onCancel: () => void;
}) {
  const [order, setOrder] = useState(items);
  const wasOpen = useRef(false);
  useEffect(() => {
    // Opening starts from the items as they are; a reload while open must not undo the user's drags.
    const stayedOpen = wasOpen.current;
    if (open) setOrder((current) => (stayedOpen ? keepOrder(current, items) : items));
    wasOpen.current = open;
  }, [open, items]);
  return (
    <Modal
      open={open}
      title={title}
      onCancel={onCancel}
      destroyOnHidden
      footer={[
        <Button key="cancel" onClick={onCancel}>
          取消
        </Button>,
        <Button key="done" type="primary" loading={busy} onClick={() => onDone(order.map((i) => i.id))}>
          完成排序
        </Button>,
      ]}
    >
      {intro && <p className="lk-muted">{intro}</p>}
      <SortableList items={order} onChange={setOrder} />
    </Modal>
  );
}
