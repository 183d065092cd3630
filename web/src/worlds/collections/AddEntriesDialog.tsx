// "加入条目": the core's list of entries not yet directly in the folder, searched as the user types;
// each one is added at once and the list asked for again.
import { Input, Modal } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { entryCollections } from '../../api';
import { EntryChoiceList } from './EntryChoiceList';
import type { CollectionEntryChoice, CollectionEntryChoices } from './types';

export function AddEntriesDialog({
  worldId,
  folderId,
  open,
  onAdd,
  onClose,
}: {
  worldId: string;
  folderId: string | null;
  open: boolean;
  onAdd: (item: CollectionEntryChoice) => Promise<void>;
  onClose: () => void;
}) {
  const [query, setQuery] = useState('');
  const [choices, setChoices] = useState<CollectionEntryChoices>();
  const request = useRef(0);

  const load = useCallback(() => {
    if (!open || !folderId) return;
    const mine = ++request.current;
    entryCollections
      .addCandidates({ worldId, folderId, query })
      .then((next) => {
        if (mine === request.current) setChoices(next);
      })
      .catch((error: unknown) => console.error('[EntryCollections] add list failed:', error));
  }, [open, worldId, folderId, query]);

  useEffect(() => {
    if (open) setQuery('');
  }, [open]);
  useEffect(load, [load]);

  return (
    <Modal open={open} title="加入条目" footer={null} onCancel={onClose} destroyOnHidden width={640}>
      <Input.Search
        allowClear
        autoFocus
        aria-label="搜索要加入的条目"
        placeholder="搜索条目标题、简介、备注、标签或模块"
        value={query}
        onChange={(e) => setQuery(e.target.value)}
      />
      <EntryChoiceList
        items={choices?.items ?? []}
        actionLabel="加入"
        onPick={(item) => void onAdd(item).then(load)}
      />
      {choices && choices.items.length === 0 && <p className="lk-muted">没有可加入的条目。</p>}
    </Modal>
  );
}
