// The tree view of the active module: its folders (every one open) with their counts and
// representative entries, "未归类", the tree filter, and creating, renaming and deleting folders.
import { Button, Checkbox, Input } from 'antd';
import { useState } from 'react';
import { Link } from 'react-router';
import { treeNodeRepository } from '../../api';
import { entryEditorRoute } from '../entries/routes';
import { UNCATEGORIZED } from './entryListActions';
import type { EntryListPage, EntryListTreeEntry, EntryListTreeFolder } from './types';

export interface TreePanelProps {
  worldId: string;
  page: EntryListPage;
  moduleName: string;
  onChooseFolder(folderId: string): void;
  /** In batch organising: the chosen entries and how one is chosen. */
  selection?: Selection;
  /** After a folder write: the page reloads and, for a creation, stays in tree mode. */
  onChanged(kind: 'created' | 'updated' | 'deleted', folderId: string): void;
}

export interface Selection {
  selected: ReadonlySet<string>;
  toggle(entryId: string): void;
}

interface FolderActions {
  worldId: string;
  selection?: Selection;
  active: string | null;
  target: EntryListTreeFolder | undefined;
  setTarget(folder: EntryListTreeFolder | undefined): void;
  choose(id: string): void;
  rename(folder: EntryListTreeFolder, title: string): void;
  remove(folder: EntryListTreeFolder): void;
}

function EntryLinks(props: { worldId: string; entries: EntryListTreeEntry[]; hidden: number; selection?: Selection }) {
  const { worldId, entries, hidden, selection } = props;
  return (
    <ul className="lk-tree-entries">
      {entries.map((e) => (
        <li key={e.entryId} data-entry-id={e.entryId}>
          {selection && (
            <Checkbox checked={selection.selected.has(e.entryId)} onChange={() => selection.toggle(e.entryId)} aria-label={`选择 ${e.title}`} />
          )}
          <Link to={entryEditorRoute(worldId, e.entryId)}>{e.title || '未命名设定'}</Link>
        </li>
      ))}
      {hidden > 0 && <li className="lk-muted">{`另有 ${hidden} 条未列出`}</li>}
    </ul>
  );
}

function FolderNode({ folder, actions }: { folder: EntryListTreeFolder; actions: FolderActions }) {
  const [renaming, setRenaming] = useState<string>();
  const hasContent = folder.entries.length > 0 || folder.folders.length > 0;
  return (
    <li className="lk-tree-folder" data-folder-id={folder.id}>
      <div className={actions.active === folder.id ? 'lk-tree-folder-head lk-active' : 'lk-tree-folder-head'}>
        {renaming === undefined ? (
          <button type="button" className="lk-tree-folder-title" onClick={() => actions.choose(folder.id)}>
            {folder.title || '未命名分类'}
          </button>
        ) : (
          <Input
            size="small"
            autoFocus
            value={renaming}
            aria-label="重命名"
            onChange={(e) => setRenaming(e.target.value)}
            onPressEnter={() => {
              actions.rename(folder, renaming);
              setRenaming(undefined);
            }}
            onBlur={() => setRenaming(undefined)}
          />
        )}
        <span className="lk-muted">{`${folder.count} 条`}</span>
        <Button size="small" type="text" onClick={() => actions.setTarget(folder)}>
          子类
        </Button>
        <Button size="small" type="text" onClick={() => setRenaming(folder.title)}>
          重命名
        </Button>
        <Button size="small" type="text" danger onClick={() => actions.remove(folder)}>
          删除
        </Button>
      </div>
      {folder.representative && (
        <p className="lk-tree-representative">
          <span className="lk-muted">代表设定</span>
          <Link to={entryEditorRoute(actions.worldId, folder.representative.entryId)}>{folder.representative.title || '未命名设定'}</Link>
        </p>
      )}
      {folder.representative && hasContent && <p className="lk-muted lk-tree-contents">收纳内容</p>}
      {folder.folders.length > 0 && (
        <ul className="lk-tree-folders">
          {folder.folders.map((f) => (
            <FolderNode key={f.id} folder={f} actions={actions} />
          ))}
        </ul>
      )}
      <EntryLinks worldId={actions.worldId} entries={folder.entries} hidden={folder.hiddenCount} selection={actions.selection} />
    </li>
  );
}

export function EntryTreePanel({ worldId, page, moduleName, selection, onChooseFolder, onChanged }: TreePanelProps) {
  const tree = page.tree;
  const moduleId = page.state.moduleId ?? '';
  const [target, setTarget] = useState<EntryListTreeFolder>();
  const [name, setName] = useState('');
  const [error, setError] = useState('');
  if (!tree) return null;

  const fail = (text: string) => (cause: unknown) => {
    console.warn('[EntryList] folder write failed:', cause);
    setError(text);
  };
  const actions: FolderActions = {
    worldId,
    selection,
    active: page.state.treeFolderId,
    target,
    setTarget,
    choose: onChooseFolder,
    rename: (folder, title) => {
      if (!title.trim()) return;
      setError('');
      treeNodeRepository.renameFolder({ id: folder.id, title }).then(() => onChanged('updated', folder.id), fail('分类重命名失败，请稍后重试。'));
    },
    remove: (folder) => {
      setError('');
      treeNodeRepository.deleteFolder({ id: folder.id }).then(() => {
        if (target?.id === folder.id) setTarget(undefined);
        onChanged('deleted', folder.id);
      }, fail('只能删除空分类。请先把里面的条目移出，或删除下级分类。'));
    },
  };
  const create = () => {
    if (!name.trim()) return;
    setError('');
    treeNodeRepository.createFolder({ worldId, moduleId, title: name, parentId: target?.id }).then((node) => {
      setName('');
      setTarget(undefined);
      onChanged('created', node.id);
    }, fail('分类创建失败，请检查名称后重试。'));
  };

  const empty = tree.folderCount === 0 && (tree.uncategorized?.count ?? 0) === 0;
  return (
    <section className="lk-tree-panel" aria-label="分类目录">
      <header>
        <h3>分类目录</h3>
        <strong>{`${moduleName} · 设定树`}</strong>
        <p className="lk-muted">用分类目录整理当前分类下的大量设定。普通设定仍然是原来的设定卡片，目录只负责归纳和浏览。</p>
      </header>
      {page.state.treeFolderId && (
        <p className="lk-tree-filter">
          <span>{`当前树筛选：${page.state.treeFolderTitle}`}</span>
          <Button size="small" onClick={() => onChooseFolder('')}>
            清空树筛选
          </Button>
        </p>
      )}
      <div className="lk-tree-create">
        <span>{`新增分类 · 当前父级：${target ? target.title || '未命名分类' : '顶层分类'}`}</span>
        <Input value={name} placeholder="新的分类名称" aria-label="新的分类名称" onChange={(e) => setName(e.target.value)} onPressEnter={create} />
        <Button type="primary" disabled={!name.trim()} onClick={create}>
          新增分类
        </Button>
      </div>
      {error && <p className="lk-tree-error">{error}</p>}
      {empty ? (
        <p className="lk-muted">当前分类还没有设定，也没有分类目录。可以先新建设定，再用目录整理。</p>
      ) : (
        <ul className="lk-tree-folders lk-tree-root">
          {tree.folders.map((f) => (
            <FolderNode key={f.id} folder={f} actions={actions} />
          ))}
          {tree.uncategorized && (
            <li className="lk-tree-folder">
              <div className={page.state.treeFolderId === UNCATEGORIZED ? 'lk-tree-folder-head lk-active' : 'lk-tree-folder-head'}>
                <button type="button" className="lk-tree-folder-title" onClick={() => onChooseFolder(UNCATEGORIZED)}>
                  未归类
                </button>
                <span className="lk-muted">{`${tree.uncategorized.count} 条`}</span>
              </div>
              <EntryLinks worldId={worldId} entries={tree.uncategorized.entries} hidden={tree.uncategorized.hiddenCount} selection={selection} />
            </li>
          )}
        </ul>
      )}
    </section>
  );
}
