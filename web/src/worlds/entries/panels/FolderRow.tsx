// One folder of the folder panel: filing the entry into it, its marks (当前, main entry) and the
// folder management buttons.
import { BookFilled, FolderOutlined } from '@ant-design/icons';
import { Button, Tag } from 'antd';
import type { FolderPanelFolder } from './panelTypes';

export interface FolderRowActions {
  file: (folder: FolderPanelFolder) => void;
  target: (folder: FolderPanelFolder) => void;
  moveUnderTarget: (folder: FolderPanelFolder, allowed: boolean) => void;
  moveToTop: (folder: FolderPanelFolder) => void;
  rename: (folder: FolderPanelFolder) => void;
  remove: (folder: FolderPanelFolder) => void;
  setMain: (folder: FolderPanelFolder) => void;
  clearMain: (folder: FolderPanelFolder) => void;
}

interface Props {
  folder: FolderPanelFolder;
  /** The folder being filed into, if any: every filing button waits meanwhile. */
  filingId: string | null | undefined;
  isTarget: boolean;
  hasTarget: boolean;
  canMove: boolean;
  busy: boolean;
  actions: FolderRowActions;
}

export function FolderRow({ folder, filingId, isTarget, hasTarget, canMove, busy, actions }: Props) {
  const filing = filingId !== undefined;
  const hasMain = folder.mainEntryId !== null;
  return (
    <li
      className={`lk-folder-row${folder.current ? ' lk-folder-current' : ''}${isTarget ? ' lk-folder-target' : ''}`}
      style={{ paddingLeft: Math.min(folder.depth, 8) * 18 }}
      data-folder-title={folder.title}
      data-main={hasMain ? 'true' : 'false'}
    >
      <div className="lk-folder-line">
        <span className="lk-folder-icon" aria-hidden>
          {hasMain ? <BookFilled /> : <FolderOutlined />}
        </span>
        <Button
          type="link"
          size="small"
          className="lk-folder-file"
          disabled={filing}
          onClick={() => actions.file(folder)}
          title={folder.path}
        >
          {filingId === folder.id ? '保存中…' : folder.title}
        </Button>
        {folder.current && <Tag color="gold">当前</Tag>}
        {isTarget && <Tag color="blue">操作目标</Tag>}
        {folder.mainEntryTitle !== null && <span className="lk-folder-main">{`代表：${folder.mainEntryTitle}`}</span>}
      </div>
      <div className="lk-folder-actions">
        <Button size="small" type="text" disabled={busy || isTarget} onClick={() => actions.target(folder)}>
          设为操作目标
        </Button>
        {hasTarget && !isTarget && (
          <Button
            size="small"
            type="text"
            // Left pressable on purpose: pressing it explains why this folder cannot go there.
            className={canMove ? undefined : 'lk-looks-disabled'}
            onClick={() => actions.moveUnderTarget(folder, canMove && !busy)}
          >
            移到目标下
          </Button>
        )}
        <Button size="small" type="text" disabled={busy || folder.parentId === null} onClick={() => actions.moveToTop(folder)}>
          提升顶层
        </Button>
        <Button size="small" type="text" disabled={busy} onClick={() => actions.rename(folder)}>
          重命名
        </Button>
        <Button size="small" type="text" danger disabled={busy} onClick={() => actions.remove(folder)}>
          删除
        </Button>
        <Button size="small" type="text" disabled={busy || folder.entryIsMain} onClick={() => actions.setMain(folder)}>
          设为代表设定
        </Button>
        {hasMain && (
          <Button size="small" type="text" disabled={busy} onClick={() => actions.clearMain(folder)}>
            取消代表设定
          </Button>
        )}
      </div>
    </li>
  );
}
