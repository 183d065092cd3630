// The folder panel's writes: each is one core call that takes effect at once and answers the panel as
// it is afterwards (the core announces the "tree" change); the panel then tells what happened.
import { useState } from 'react';
import { entryEditor } from '../../../api';
import { useNotices } from '../../modules/notices';
import { treeErrorText } from './folderErrors';
import { confirmPanel, promptPanel } from './panelDialogs';
import type { FolderPanel, FolderPanelChange, FolderPanelFolder } from './panelTypes';

/** Error toasts stay this long, in seconds. */
export const ERROR_TOAST_SECONDS = 3.2;

export interface PanelMessage {
  type: 'success' | 'info' | 'warning' | 'error';
  text: string;
}

interface Scope {
  worldId: string;
  moduleId: string;
  entryId: string;
  /** The title the entry's node keeps: the draft's, else the stored one. */
  entryTitle: () => string;
}

export function useFolderActions(scope: Scope, panel: FolderPanel | null, accept: (panel: FolderPanel) => void) {
  const notices = useNotices();
  const [message, setMessage] = useState<PanelMessage | null>(null);
  /** The folder being filed into ("" while uncategorising); undefined when no filing runs. */
  const [filingId, setFilingId] = useState<string | null | undefined>(undefined);
  const [targetId, setTargetId] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const ids = { worldId: scope.worldId, moduleId: scope.moduleId, entryId: scope.entryId };

  const fail = (text: string) => {
    setMessage({ type: 'error', text });
    notices.error({ title: text, duration: ERROR_TOAST_SECONDS });
  };

  /** Runs one write; answers whether it succeeded. */
  const write = async (call: () => Promise<FolderPanelChange>, failure: (error: unknown) => void): Promise<FolderPanelChange | null> => {
    setBusy(true);
    try {
      const change = await call();
      accept(change.panel);
      return change;
    } catch (error) {
      console.warn('[FolderPanel] write failed:', error);
      failure(error);
      return null;
    } finally {
      setBusy(false);
    }
  };

  const file = async (folder: FolderPanelFolder | null) => {
    if (!panel || filingId !== undefined) return;
    if ((folder?.id ?? null) === panel.currentFolderId) {
      const text = folder ? `当前条目已经在「${folder.path}」分类中。` : '当前条目已经是未归类状态。';
      setMessage({ type: 'info', text });
      notices.info({ title: '分类没有变化', description: text });
      return;
    }
    setFilingId(folder?.id ?? '');
    const change = await write(
      () => entryEditor.setEntryFolder({ ...ids, title: scope.entryTitle(), folderId: folder?.id ?? '' }),
      () => {
        setMessage({ type: 'error', text: '归类保存失败，请稍后重试。' });
        notices.error({ title: '归类失败', description: '分类没有保存成功，请稍后重试。', duration: ERROR_TOAST_SECONDS });
      },
    );
    setFilingId(undefined);
    if (!change) return;
    const path = change.panel.currentPath ?? folder?.path ?? '';
    const text = folder ? `已放入「${path}」分类，当前页面已更新。` : '已移出分类目录，当前页面已更新为未归类。';
    setMessage({ type: 'success', text });
    notices.success({ title: folder ? '已更新分类' : '已移出目录', description: text });
  };

  const setMain = async (folder: FolderPanelFolder, main: boolean) => {
    const failure = main ? '代表条目设置失败，请稍后重试。' : '取消代表条目失败，请稍后重试。';
    const change = await write(
      () => entryEditor.updateModuleEntryFolderMeta({ ...ids, folderId: folder.id, linkedEntryId: main ? scope.entryId : '' }),
      () => fail(failure),
    );
    if (!change) return;
    if (main) {
      setMessage({ type: 'success', text: '已把当前条目设为这个分类的代表条目。' });
      notices.success({ title: '已设置代表条目', description: '它只作为分类封面和阅读入口，不会改变条目之间的关系。' });
    } else {
      setMessage({ type: 'success', text: '已取消这个分类的代表条目。' });
      notices.success({ title: '已取消代表条目' });
    }
  };

  const create = async (name: string): Promise<boolean> => {
    const title = name.trim();
    if (!title) return false;
    const change = await write(
      () => entryEditor.createFolder({ ...ids, title, parentId: targetId ?? undefined }),
      () => fail('分类创建失败，请检查名称后重试。'),
    );
    if (!change) return false;
    setTargetId(null);
    setMessage({ type: 'success', text: `已新增分类「${title}」。` });
    notices.success({ title: '已新增分类', description: `已新增分类「${title}」。` });
    return true;
  };

  const rename = async (folder: FolderPanelFolder) => {
    const answer = promptPanel('请输入新的分类名称', folder.title);
    const title = answer?.trim() ?? '';
    if (!title || title === folder.title) return;
    const change = await write(() => entryEditor.renameFolder({ ...ids, folderId: folder.id, title }), () => fail('分类重命名失败，请稍后重试。'));
    if (!change) return;
    setMessage({ type: 'success', text: `分类已改名为「${title}」。` });
    notices.success({ title: '分类已重命名', description: `分类已改名为「${title}」。` });
  };

  const move = async (folder: FolderPanelFolder, parentId: string | null) => {
    const change = await write(
      () => entryEditor.moveFolder({ ...ids, folderId: folder.id, parentId: parentId ?? undefined }),
      (error) => fail(treeErrorText(error, '分类移动失败，请稍后重试。')),
    );
    if (!change) return;
    setTargetId(null);
    setMessage({ type: 'success', text: `已移动分类「${folder.title}」。` });
    notices.success({ title: '分类已移动', description: `已移动分类「${folder.title}」。` });
  };

  const moveUnderTarget = (folder: FolderPanelFolder, allowed: boolean) => {
    if (!allowed || !targetId) {
      setMessage({ type: 'warning', text: '不能移动到自身、子分类，或相同父级下。' });
      return;
    }
    void move(folder, targetId);
  };

  const remove = async (folder: FolderPanelFolder) => {
    const question = [`确定删除分类“${folder.title}”吗？`, '只有空分类可以删除；已有子类或条目时会被保护。'];
    if (!confirmPanel(question.join('\n'))) return;
    const change = await write(
      () => entryEditor.deleteFolder({ ...ids, folderId: folder.id }),
      (error) => fail(treeErrorText(error, '分类删除失败，请稍后重试。')),
    );
    if (!change) return;
    if (targetId === folder.id) setTargetId(null);
    setMessage({ type: 'success', text: `已删除分类「${folder.title}」。` });
    notices.success({ title: '分类已删除', description: `已删除分类「${folder.title}」。` });
  };

  return {
    message, setMessage, filingId, targetId, setTargetId, busy,
    file, setMain, create, rename, move, moveUnderTarget, remove,
  };
}
