// The setting packs page "/world/{id}/collections" ("设定包"): the core's view of the world's
// collection folders (sidebar with counts, hero count, selected folder's detail) and the user's
// actions sent back as core operations. It asks for the view again, quietly, on every change of its
// world's entries, modules, relations and tree nodes.
import { Button } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useParams } from 'react-router';
import { entryCollections } from '../../api';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import { AddEntriesDialog } from './AddEntriesDialog';
import { CollectionDetail } from './CollectionDetail';
import { CollectionSidebar } from './CollectionSidebar';
import { FolderNameDialog } from './FolderNameDialog';
import { GenerateDialog } from './GenerateDialog';
import { MetaDialog } from './MetaDialog';
import { OrderDialog } from './OrderDialog';
import type { CollectionsView } from './types';
import { useCollectionActions, type CollectionDialogs } from './useCollectionActions';
import './collections.css';

const CHANGE_KINDS = ['entry', 'module', 'relation', 'tree'] as const;

export function CollectionsPage() {
  const { worldId = '' } = useParams();
  const [view, setView] = useState<CollectionsView>();
  const [failed, setFailed] = useState(false);
  const [selectedId, setSelectedId] = useState('');
  const [collapsed, setCollapsed] = useState<string[]>([]);
  const [dialogs, setDialogs] = useState<CollectionDialogs>({});
  const request = useRef(0);
  const base = `/world/${encodeURIComponent(worldId)}`;

  const refresh = useCallback(async () => {
    const mine = ++request.current;
    try {
      const next = await entryCollections.view({ worldId, selectedFolderId: selectedId, collapsed });
      if (mine !== request.current) return;
      setView(next);
      setFailed(false);
    } catch (error) {
      console.error('[EntryCollections] ENTRY_COLLECTIONS_LOAD_FAILED', error);
      if (mine === request.current) setFailed(true);
    }
  }, [worldId, selectedId, collapsed]);

  useEffect(() => {
    void refresh();
  }, [refresh]);
  useEffect(
    () => subscribeCoalesced({ worldId: () => worldId, kinds: CHANGE_KINDS, delayMs: 0, onReload: () => void refresh() }),
    [worldId, refresh],
  );

  const detail = view?.detail ?? null;
  const actions = useCollectionActions({ worldId, detail, refresh, setSelectedId, setCollapsed, setDialogs });

  return (
    <div className="lk-packs">
      <section className="lk-packs-head">
        <div>
          <h1>设定包</h1>
          <p className="lk-muted">把不同模块的条目按主题、剧情或势力收纳在一起。</p>
        </div>
        {view && (
          <div className="lk-packs-hero">
            <strong>{view.entryCount}</strong>
            <span>个条目已收纳</span>
          </div>
        )}
        <Button type="primary" onClick={() => actions.openCreate('')}>
          新建设定包
        </Button>
      </section>
      {failed && (
        <p className="lk-packs-error" role="alert">
          设定包读取失败，请刷新页面后重试。
        </p>
      )}
      {!view && !failed && <p className="lk-muted">正在读取设定包……</p>}
      {view && view.rows.length === 0 && view.folderCount === 0 && (
        <p className="lk-packs-empty">
          还没有设定包。可以先建一个「主线剧情」「某个国家」「第一卷」或「某个势力」，再把不同模块的条目收纳进来。
        </p>
      )}
      {view && view.folderCount > 0 && (
        <div className="lk-packs-body">
          <CollectionSidebar
            rows={view.rows}
            selectedId={view.selectedId}
            onSelect={(row) => actions.select(row.id, row.ancestorIds)}
            onToggle={(row) => actions.toggle(row, detail)}
          />
          {detail && <CollectionDetail detail={detail} base={base} actions={actions.detail} />}
        </div>
      )}
      <FolderNameDialog
        request={dialogs.name}
        parentChoices={view?.parentChoices ?? []}
        onSubmit={(title, parentId) => dialogs.name && void actions.submitName(dialogs.name, title, parentId)}
        onCancel={actions.closeDialogs}
      />
      <MetaDialog
        worldId={worldId}
        detail={detail}
        open={dialogs.meta === true}
        onSave={(description, linked) => void actions.saveMeta(description, linked)}
        onCancel={actions.closeDialogs}
      />
      <AddEntriesDialog
        worldId={worldId}
        folderId={detail?.id ?? null}
        open={dialogs.add === true}
        onAdd={actions.addEntry}
        onClose={actions.closeDialogs}
      />
      <GenerateDialog
        candidates={dialogs.generate}
        busy={dialogs.busy === true}
        onGenerate={() => void actions.runGeneration()}
        onCancel={actions.closeDialogs}
      />
      <OrderDialog
        items={dialogs.order}
        busy={dialogs.busy === true}
        onSave={(ids) => void actions.saveOrder(ids)}
        onCancel={actions.closeDialogs}
      />
    </div>
  );
}
