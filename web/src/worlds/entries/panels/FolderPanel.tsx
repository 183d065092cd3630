// The entry editor's folder panel ("分类目录"): where the stored entry is filed in its module's folder
// tree, filing it elsewhere or nowhere, the folders' main entries, and creating, renaming, moving and
// deleting folders. Everything here takes effect at once, apart from the editor's draft.
import { Alert, Button, Input, Tag } from 'antd';
import { useCallback, useState } from 'react';
import { entryEditor } from '../../../api';
import { canMoveUnder } from './folderMoves';
import { FolderRow, type FolderRowActions } from './FolderRow';
import type { FolderPanel as FolderPanelView } from './panelTypes';
import { useFolderActions } from './useFolderActions';
import { usePanelData } from './usePanelData';
import './panels.css';

interface Props {
  worldId: string;
  moduleId: string;
  /** The stored entry; undefined for a new one, which cannot be filed yet. */
  entryId: string | undefined;
  entryTitle: () => string;
}

const KINDS = ['tree', 'entry'] as const;
const EMPTY: FolderPanelView = { entryStored: false, currentFolderId: null, currentPath: null, folders: [] };

export function FolderPanel({ worldId, moduleId, entryId, entryTitle }: Props) {
  if (!entryId) {
    return (
      <div className="lk-entry-panel" aria-label="分类目录">
        <h3>分类目录</h3>
        <p className="lk-muted">先保存设定后，再选择它要放入的分类目录。</p>
      </div>
    );
  }
  return <StoredFolderPanel key={`${worldId}:${entryId}`} worldId={worldId} moduleId={moduleId} entryId={entryId} entryTitle={entryTitle} />;
}

function StoredFolderPanel({ worldId, moduleId, entryId, entryTitle }: Props & { entryId: string }) {
  const read = useCallback(() => entryEditor.folderPanel({ worldId, moduleId, entryId }), [worldId, moduleId, entryId]);
  const { data: panel, accept } = usePanelData<FolderPanelView>(worldId, KINDS, read, EMPTY);
  const folders = panel?.folders ?? [];
  const actions = useFolderActions({ worldId, moduleId, entryId, entryTitle }, panel, accept);
  const [name, setName] = useState('');
  const target = folders.find((f) => f.id === actions.targetId) ?? null;

  const rowActions: FolderRowActions = {
    file: (folder) => void actions.file(folder),
    target: (folder) => actions.setTargetId(folder.id),
    moveUnderTarget: actions.moveUnderTarget,
    moveToTop: (folder) => void actions.move(folder, null),
    rename: (folder) => void actions.rename(folder),
    remove: (folder) => void actions.remove(folder),
    setMain: (folder) => void actions.setMain(folder, true),
    clearMain: (folder) => void actions.setMain(folder, false),
  };

  const create = async () => {
    if (await actions.create(name)) setName('');
  };

  return (
    <div className="lk-entry-panel lk-folder-panel" aria-label="分类目录">
      <div className="lk-entry-panel-head">
        <h3>分类目录</h3>
        <span className="lk-muted">放入分类目录</span>
        <Tag className="lk-folder-chip" color={panel?.currentPath ? 'gold' : 'default'}>
          {`当前：${panel?.currentPath ?? '未归类'}`}
        </Tag>
      </div>
      {actions.message && (
        <Alert
          className="lk-panel-message"
          type={actions.message.type}
          showIcon
          closable
          title={actions.message.text}
          onClose={() => actions.setMessage(null)}
        />
      )}
      <div className="lk-folder-create">
        <span className="lk-muted">{`新增分类 · 当前父级：${target?.path ?? '顶层分类'}`}</span>
        <div className="lk-folder-create-row">
          <Input
            aria-label="新分类名称"
            value={name}
            maxLength={200}
            placeholder="例如：王朝势力 / 江湖门派 / 东大陆"
            onChange={(e) => setName(e.target.value)}
            onPressEnter={() => void create()}
          />
          <Button type="primary" disabled={!name.trim() || actions.busy} onClick={() => void create()}>
            新增分类
          </Button>
          {target && <Button onClick={() => actions.setTargetId(null)}>改为顶层</Button>}
        </div>
      </div>
      <Button
        className="lk-folder-uncategorise"
        disabled={!panel || panel.currentFolderId === null || actions.filingId !== undefined}
        onClick={() => void actions.file(null)}
      >
        {actions.filingId === '' ? '保存中…' : '移出目录 / 设为未归类'}
      </Button>
      {panel && folders.length === 0 && (
        <p className="lk-muted">当前分类还没有分类目录。可以先在上方创建顶层分类，再把当前设定放进去。</p>
      )}
      {folders.length > 0 && (
        <ul className="lk-folder-tree">
          {folders.map((folder) => (
            <FolderRow
              key={folder.id}
              folder={folder}
              filingId={actions.filingId}
              isTarget={target?.id === folder.id}
              hasTarget={target !== null}
              canMove={canMoveUnder(folders, folder.id, target?.id ?? null)}
              busy={actions.busy}
              actions={rowActions}
            />
          ))}
        </ul>
      )}
    </div>
  );
}
