// The description and main entry of a setting pack: the text, and the core's scored chooser over every
// entry of the world (newest first without a search).
import { Button, Input, Modal } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { entryCollections } from '../../api';
import { EntryChoiceList } from './EntryChoiceList';
import type { CollectionDetail, CollectionEntryChoices } from './types';

export function MetaDialog({
  worldId,
  detail,
  open,
  onSave,
  onCancel,
}: {
  worldId: string;
  detail: CollectionDetail | null;
  open: boolean;
  onSave: (description: string, linkedEntryId: string) => void;
  onCancel: () => void;
}) {
  const [description, setDescription] = useState('');
  const [linked, setLinked] = useState<{ id: string; title: string }>();
  const [query, setQuery] = useState('');
  const [choices, setChoices] = useState<CollectionEntryChoices>();
  const request = useRef(0);

  // Opening starts from the folder as shown; a reload while open must not undo what the user typed.
  const shown = useRef(detail);
  shown.current = detail;
  useEffect(() => {
    if (!open) return;
    const d = shown.current;
    setDescription(d?.description ?? '');
    setLinked(d?.mainEntry ? { id: d.mainEntry.id, title: d.mainEntry.title } : undefined);
    setQuery('');
  }, [open]);

  useEffect(() => {
    if (!open) return;
    const mine = ++request.current;
    entryCollections
      .mainEntryCandidates({ worldId, query })
      .then((next) => {
        if (mine === request.current) setChoices(next);
      })
      .catch((error: unknown) => console.error('[EntryCollections] chooser failed:', error));
  }, [open, worldId, query]);

  return (
    <Modal
      open={open}
      title="设定包说明"
      okText="保存"
      cancelText="取消"
      onOk={() => onSave(description, linked?.id ?? '')}
      onCancel={onCancel}
      destroyOnHidden
      width={640}
    >
      <label className="lk-pack-field">
        <span>设定包说明</span>
        <Input.TextArea
          aria-label="设定包说明"
          autoSize={{ minRows: 2, maxRows: 6 }}
          value={description}
          onChange={(e) => setDescription(e.target.value)}
        />
      </label>
      <div className="lk-pack-field">
        <span>关联主条目</span>
        <div className="lk-pack-linked">
          <strong>{linked ? linked.title : '未关联'}</strong>
          {linked && (
            <Button size="small" onClick={() => setLinked(undefined)}>
              取消关联
            </Button>
          )}
        </div>
        <Input.Search
          allowClear
          aria-label="搜索主条目"
          placeholder="搜索条目标题、简介、标签或模块"
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        <EntryChoiceList
          items={choices?.items ?? []}
          actionLabel="选择"
          selectedId={linked?.id}
          onPick={(item) => setLinked({ id: item.id, title: item.title })}
        />
        {choices && choices.items.length === 0 && <p className="lk-muted">没有匹配的条目。</p>}
      </div>
    </Modal>
  );
}
