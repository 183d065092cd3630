// What the entry list does to entries: manual moves and the batch operations, each one named function
// used by its button and its key; every write goes to the core with the list's current filters, so
// the core works on exactly the entries the page displays. The notices are the page's.
import { entryList, entryRepository } from '../../api';
import { downloadText } from '../../store/downloads';
import type { Entry } from '../../store/records';
import type { Notice } from '../modules/notices';
import type { EntryListStore } from './EntryListStore';
import type { MoveDirection } from './EntryListItem';

export const UNCATEGORIZED = '__uncategorized__';

export interface Notices {
  success(n: Notice): void;
  warning(n: Notice): void;
  error(n: Notice): void;
}

export async function moveEntry(store: EntryListStore, notices: Notices, entryId: string, direction: MoveDirection): Promise<void> {
  const query = store.query;
  if (!query) return;
  try {
    await entryList.moveEntry({ query: { ...query, sortMode: 'custom' }, entryId, direction });
  } catch (error) {
    console.warn('[EntryList] move failed:', error);
    notices.error({ title: '调整顺序失败', description: '顺序没有保存成功，请稍后重试。' });
  } finally {
    await store.refresh();
  }
}

const selectedIds = (store: EntryListStore) => [...store.getState().selected];

export async function batchTag(store: EntryListStore, notices: Notices, tag: string, remove: boolean): Promise<boolean> {
  const query = store.query;
  const ids = selectedIds(store);
  const trimmed = tag.trim();
  if (!query) return false;
  if (ids.length === 0) {
    notices.warning({
      title: '还没有选择条目',
      description: remove ? '先勾选需要整理的条目，再批量移除标签。' : '先勾选需要整理的条目，再批量添加标签。',
    });
    return false;
  }
  if (!trimmed) {
    notices.warning({
      title: '请输入标签',
      description: remove ? '输入要从这些条目中移除的标签名称。' : '例如：待细化、海洋生物、核心设定。',
    });
    return false;
  }
  try {
    if (remove) {
      await entryList.batchRemoveTag({ query, ids, tag: trimmed });
      notices.success({ title: '已批量移除标签', description: `已从 ${ids.length} 个条目中移除“${trimmed}”。` });
    } else {
      await entryList.batchAddTag({ query, ids, tag: trimmed });
      notices.success({ title: '已批量添加标签', description: `已为 ${ids.length} 个条目添加“${trimmed}”。` });
    }
    return true;
  } catch (error) {
    console.warn('[EntryList] batch tag failed:', error);
    notices.error({ title: remove ? '移除失败' : '添加失败', description: '标签没有保存成功，请稍后重试。' });
    return false;
  } finally {
    await store.refresh();
  }
}

/** Files the selection in the folder ("__uncategorized__": in none) of the active module. */
export async function batchMoveToFolder(store: EntryListStore, notices: Notices, folderId: string, folderPath: string): Promise<boolean> {
  const query = store.query;
  const moduleId = store.getState().page?.state.moduleId;
  const ids = selectedIds(store);
  if (!query) return false;
  if (ids.length === 0) {
    notices.warning({ title: '还没有选择条目', description: '先勾选当前模块下需要整理的条目。' });
    return false;
  }
  if (!moduleId) {
    notices.warning({ title: '请先选择模块', description: '分类目录只整理同一个模块内的条目，先选择一个模块再移动分类。', duration: 3.6 });
    return false;
  }
  const uncategorized = folderId === UNCATEGORIZED;
  try {
    await entryList.batchSetTreeFolder({ query, moduleId, ids, folderId: uncategorized ? undefined : folderId });
    const place = uncategorized ? '未归类' : folderPath || '所选分类';
    notices.success({ title: '已批量调整分类', description: `已将 ${ids.length} 个条目整理到“${place}”。` });
    return true;
  } catch (error) {
    console.warn('[EntryList] batch folder failed:', error);
    notices.error({ title: '移动失败', description: '分类没有保存成功，请稍后重试。' });
    return false;
  } finally {
    // Whatever was filed before a failure is shown as it now is.
    await store.refresh();
  }
}

/** Deletes the selection after the user confirms; answers whether anything was deleted. */
export async function batchDelete(store: EntryListStore, notices: Notices, confirm: (text: string) => boolean): Promise<boolean> {
  const query = store.query;
  const ids = selectedIds(store);
  if (!query) return false;
  if (ids.length === 0) {
    notices.warning({ title: '还没有选择条目', description: '先勾选需要删除的条目。' });
    return false;
  }
  if (!confirm(`确定删除所选的 ${ids.length} 个条目吗？与它们相连的关系会一并删除，删除后不能恢复。`)) return false;
  try {
    const done = await entryList.batchDelete({ query, ids });
    notices.success({ title: '已删除所选条目', description: `已删除 ${done.count} 个条目。` });
    store.select([]);
    return true;
  } catch (error) {
    console.warn('[EntryList] batch delete failed:', error);
    notices.error({ title: '删除失败', description: '条目没有删除，请稍后重试。' });
    return false;
  } finally {
    await store.refresh();
  }
}

/**
 * Marks the entry as a favourite or takes the mark away; the "收藏设定" scope lists the marked ones.
 * The flag is a plain member of the entry record, so packages carry it like any other.
 */
export async function toggleFavorite(store: EntryListStore, notices: Notices, entryId: string, favorite: boolean): Promise<void> {
  try {
    await entryRepository.update({ id: entryId, patch: { isFavorite: favorite } as Partial<Entry> });
  } catch (error) {
    console.warn('[EntryList] favourite failed:', error);
    notices.error({ title: '收藏失败', description: '收藏没有保存成功，请稍后重试。' });
  } finally {
    await store.refresh();
  }
}

/** Downloads the displayed entries as the readable HTML document the core makes of them. */
export async function exportResult(store: EntryListStore, notices: Notices): Promise<void> {
  const query = store.query;
  if (!query) return;
  try {
    const out = await entryList.exportResult({ query: { ...query, offset: 0 } });
    if (!out) {
      notices.warning({ title: '暂无可导出内容', description: '当前筛选结果为空，调整筛选条件后再导出。' });
      return;
    }
    downloadText(out.html, out.fileName, 'text/html;charset=utf-8');
    notices.success({ title: '已导出当前结果', description: `已导出 ${out.count} 条当前筛选结果，可直接用浏览器打开查看。` });
  } catch (error) {
    console.warn('[EntryList] export failed:', error);
    notices.error({ title: '导出失败', description: '当前结果没有导出成功，请稍后重试。' });
  }
}
