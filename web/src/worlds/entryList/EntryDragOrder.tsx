// "整理顺序": the displayed entries as small draggable cards; saving numbers them in the new order.
// The core answers at most one window of rows, so a result longer than that is ordered with the
// move buttons instead.
import { useEffect, useState } from 'react';
import { entryList } from '../../api';
import { SortDialog, type SortableItem } from '../modules/SortableList';
import type { Notices } from './entryListActions';
import type { EntryListFilters, EntryListStore } from './EntryListStore';

export const MAX_DRAG_ENTRIES = 200;

export function EntryDragOrder({ store, notices, open, onClose }: { store: EntryListStore; notices: Notices; open: boolean; onClose(): void }) {
  const [items, setItems] = useState<SortableItem[]>([]);
  const [busy, setBusy] = useState(false);
  const query: EntryListFilters | undefined = store.query ? { ...store.query, sortMode: 'custom' } : undefined;
  const key = JSON.stringify(query);

  useEffect(() => {
    if (!open || !query) return;
    let live = true;
    entryList.query({ query: { ...query, offset: 0, limit: MAX_DRAG_ENTRIES } }).then(
      (page) => live && setItems(page.rows.map((r) => ({ id: r.id, label: r.title || '未命名设定', hint: r.moduleName }))),
      (error: unknown) => console.warn('[EntryList] drag rows failed:', error),
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps -- the key spells out the query
  }, [open, key]);

  const save = async (ids: string[]) => {
    if (!query || busy) return;
    setBusy(true);
    try {
      await entryList.reorderEntriesByIds({ query, ids });
      onClose();
    } catch (error) {
      console.warn('[EntryList] drag order failed:', error);
      notices.error({ title: '调整顺序失败', description: '顺序没有保存成功，请稍后重试。' });
    } finally {
      setBusy(false);
      await store.refresh();
    }
  };

  return (
    <SortDialog
      open={open}
      title="整理顺序"
      intro="拖动缩略卡片调整当前结果的自定义顺序。完成后会切换为“自定义排序”，新建设定默认追加到最后。"
      items={items}
      busy={busy}
      onDone={(ids) => void save(ids)}
      onCancel={onClose}
    />
  );
}
