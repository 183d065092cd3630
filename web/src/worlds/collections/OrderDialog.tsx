// Ordering the selected pack's direct children by dragging. The main entry's node, when filed here,
// stays first and cannot be dragged: every listing puts it back in front anyway.
import { Button, Modal } from 'antd';
import { useEffect, useState } from 'react';
import { SortableList, type SortableItem } from '../modules/SortableList';
import type { CollectionChild } from './types';

export function OrderDialog({
  items,
  busy,
  onSave,
  onCancel,
}: {
  items: CollectionChild[] | undefined;
  busy: boolean;
  onSave: (nodeIds: string[]) => void;
  onCancel: () => void;
}) {
  const pinned = items?.filter((c) => c.pinned) ?? [];
  const [order, setOrder] = useState<SortableItem[]>([]);
  useEffect(() => {
    setOrder((items ?? []).filter((c) => !c.pinned).map((c) => ({ id: c.nodeId, label: c.title, hint: c.line })));
  }, [items]);
  return (
    <Modal
      open={items !== undefined}
      title="调整顺序"
      onCancel={onCancel}
      destroyOnHidden
      footer={[
        <Button key="cancel" onClick={onCancel}>
          取消
        </Button>,
        <Button key="done" type="primary" loading={busy} onClick={() => onSave([...pinned.map((p) => p.nodeId), ...order.map((i) => i.id)])}>
          完成排序
        </Button>,
      ]}
    >
      <p className="lk-muted">拖动调整当前设定包下直接内容的顺序。</p>
      {pinned.map((p) => (
        <div key={p.nodeId} className="lk-sortable-row lk-pack-pinned">
          <span className="lk-sortable-handle" aria-hidden>📌</span>
          <span className="lk-sortable-label">{p.title}</span>
          <span className="lk-sortable-hint">{p.line}</span>
          <span className="lk-muted">主条目固定在最前</span>
        </div>
      ))}
      <SortableList items={order} onChange={setOrder} />
    </Modal>
  );
}
