// The setting packs page's user actions, one named function each: every write is a core operation,
// followed by its notice and a fresh view.
import { notification } from 'antd';
import type { Dispatch, SetStateAction } from 'react';
import { entryCollections, RpcError, treeNodeRepository } from '../../api';
import { DialogService } from '../../store/dialogService';
import type { FolderNameRequest } from './FolderNameDialog';
import type { CollectedEntry, CollectionChild, CollectionDetail, CollectionEntryChoice, CollectionRow, GenerationCandidates } from './types';

export interface CollectionDialogs {
  name?: FolderNameRequest;
  meta?: boolean;
  add?: boolean;
  generate?: GenerationCandidates;
  order?: CollectionChild[];
  busy?: boolean;
}

interface Options {
  worldId: string;
  detail: CollectionDetail | null;
  refresh: () => Promise<void>;
  setSelectedId: Dispatch<SetStateAction<string>>;
  setCollapsed: Dispatch<SetStateAction<string[]>>;
  setDialogs: Dispatch<SetStateAction<CollectionDialogs>>;
}

const retry = '请稍后重试。';

function failed(title: string, error: unknown, description = retry) {
  console.error(`[EntryCollections] ${title}:`, error);
  notification.error({ title, description });
}

export function useCollectionActions({ worldId, detail, refresh, setSelectedId, setCollapsed, setDialogs }: Options) {
  const closeDialogs = () => setDialogs({});
  const expand = (ids: string[]) => setCollapsed((current) => current.filter((id) => !ids.includes(id)));

  const select = (id: string, ancestorIds: string[]) => {
    setSelectedId(id);
    expand(ancestorIds);
  };

  // Collapsing a folder that holds the selection selects the collapsed folder, so the selection stays visible.
  const toggle = (row: CollectionRow, shown: CollectionDetail | null) => {
    if (row.collapsed) {
      expand([row.id]);
      return;
    }
    setCollapsed((current) => [...current, row.id]);
    if (shown?.ancestorIds.includes(row.id)) setSelectedId(row.id);
  };

  const openCreate = (parentId: string) => setDialogs({ name: { mode: 'create', title: '', parentId } });

  const submitName = async (request: FolderNameRequest, title: string, parentId: string) => {
    closeDialogs();
    // A blank name does nothing: the dialog just closes.
    if (!title.trim()) return;
    if (request.mode === 'create') {
      try {
        const folder = await treeNodeRepository.createWorldCollectionFolder({ worldId, title, parentId: parentId || undefined });
        if (parentId) expand([parentId]);
        setSelectedId(folder.id);
        notification.success({ title: '设定包已创建', description: `“${folder.title}”可以开始收纳条目了。` });
      } catch (error) {
        failed('创建失败', error, '请确认名称不为空，并稍后重试。');
      }
    } else if (detail) {
      try {
        const folder = await treeNodeRepository.renameFolder({ id: detail.id, title });
        if (folder) notification.success({ title: '设定包已改名', description: `已改为“${folder.title}”。` });
      } catch (error) {
        failed('改名失败', error);
      }
    }
    void refresh();
  };

  const saveMeta = async (description: string, linkedEntryId: string) => {
    if (!detail) return;
    closeDialogs();
    try {
      await treeNodeRepository.updateWorldCollectionFolderMeta({ id: detail.id, description, linkedEntryId });
      notification.success({ title: '设定包说明已保存', description: '说明和关联主条目已更新。' });
    } catch (error) {
      failed('保存失败', error);
    }
    void refresh();
  };

  const openGenerate = async () => {
    if (!detail) return;
    if (!detail.mainEntry) {
      notification.info({ title: '需要先关联主条目', description: '先在设定包说明里选择一个主条目，再从它的关系生成目录。' });
      return;
    }
    try {
      setDialogs({ generate: await entryCollections.generationCandidates({ folderId: detail.id }) });
    } catch (error) {
      failed('生成失败', error);
    }
  };

  const runGeneration = async () => {
    if (!detail) return;
    setDialogs((current) => ({ ...current, busy: true }));
    try {
      const out = await entryCollections.generate({ folderId: detail.id });
      expand([detail.id]);
      notification.success({ title: '目录已生成', description: `已根据主条目关系加入 ${out.added} 个相关条目。`, duration: 2.6 });
    } catch (error) {
      failed('生成失败', error);
    }
    closeDialogs();
    void refresh();
  };

  const addEntry = async (item: CollectionEntryChoice) => {
    if (!detail) return;
    try {
      await treeNodeRepository.addEntryToWorldCollection({ worldId, folderId: detail.id, entryId: item.id, title: item.title });
      notification.success({ title: '已加入设定包', description: `“${item.title}”已加入“${detail.title}”。` });
    } catch (error) {
      failed('加入失败', error);
    }
    void refresh();
  };

  const removeEntry = async (entry: CollectedEntry) => {
    if (!DialogService.confirm(`确定把“${entry.title}”从设定包中移出吗？条目本身不会被删除。`)) return;
    try {
      await treeNodeRepository.removeEntryFromWorldCollection({ id: entry.nodeId });
      notification.success({ title: '已移出设定包', description: '条目本身仍保留在原模块中。' });
    } catch (error) {
      failed('移出失败', error);
    }
    void refresh();
  };

  const removeFolder = async () => {
    if (!detail) return;
    if (!DialogService.confirm(`确定删除设定包“${detail.title}”吗？只有空设定包可以删除，条目本身不会被删除。`)) return;
    try {
      await treeNodeRepository.deleteFolder({ id: detail.id });
      setSelectedId((current) => (current === detail.id || current === '' ? '' : current));
      notification.success({ title: '设定包已删除', description: '条目内容没有被删除。' });
    } catch (error) {
      const notEmpty = error instanceof RpcError && (error.code === 'TREE_FOLDER_NOT_EMPTY' || error.message.includes('TREE_FOLDER_NOT_EMPTY'));
      notification.warning({
        title: '暂时不能删除',
        description: notEmpty ? '这个设定包里还有子设定包或条目。请先移出内容，再删除设定包。' : retry,
        duration: 3.6,
      });
    }
    void refresh();
  };

  const saveOrder = async (nodeIds: string[]) => {
    if (nodeIds.length < 2) {
      closeDialogs();
      return;
    }
    setDialogs((current) => ({ ...current, busy: true }));
    try {
      await treeNodeRepository.updateSortOrders({ orders: nodeIds.map((id, i) => ({ id, sortOrder: (i + 1) * 1000 })) });
      notification.success({ title: '顺序已保存', description: '当前设定包下的直接内容已按新的顺序排列。' });
    } catch (error) {
      failed('保存排序失败', error);
    }
    closeDialogs();
    void refresh();
  };

  return {
    select,
    toggle,
    openCreate,
    submitName,
    saveMeta,
    addEntry,
    runGeneration,
    saveOrder,
    closeDialogs,
    detail: {
      createChild: () => detail && openCreate(detail.id),
      rename: () => detail && setDialogs({ name: { mode: 'rename', title: detail.title, parentId: detail.parentId ?? '' } }),
      editMeta: () => setDialogs({ meta: true }),
      generate: () => void openGenerate(),
      addEntries: () => setDialogs({ add: true }),
      order: () => detail && setDialogs({ order: detail.children }),
      remove: () => void removeFolder(),
      removeEntry: (entry: CollectedEntry) => void removeEntry(entry),
    },
  };
}
