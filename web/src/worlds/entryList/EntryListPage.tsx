// The entry list "/world/:worldId/entries": the address holds the filters, the page holds the field
// filters, the tree folder and the layout; the core answers the displayed entries one window at a
// time, and the page reloads on its own writes and on the world's change events.
import { Button, Empty, Result, Spin } from 'antd';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { readViewPreference, VIEW_PAGES, writeViewPreference } from '../../shell/viewPreference';
import { entryEditorRoute, newEntryRoute } from '../entries/routes';
import { newModuleRoute } from '../modules/routes';
import { useNotices } from '../modules/notices';
import * as address from './entryListAddress';
import { batchDelete, batchMoveToFolder, batchTag, exportResult, moveEntry, toggleFavorite } from './entryListActions';
import { withFieldFilter } from './entryListFormat';
import { EntryBatchPanel } from './EntryBatchPanel';
import { directCreateTarget, EntryCreatePicker } from './EntryCreatePicker';
import { EntryDragOrder, MAX_DRAG_ENTRIES } from './EntryDragOrder';
import { EntryFilterPanel } from './EntryFilterPanel';
import type { ItemActions } from './EntryListItem';
import { EntryListRows } from './EntryListRows';
import { EntryListToolbar, ModuleButtons, TagNote } from './EntryListToolbar';
import { EntryTreePanel } from './EntryTreePanel';
import type { FieldFilterOperator } from './types';
import { useEntryListQuery } from './useEntryListQuery';
import './entryList.css';

type View = 'card' | 'compact';

export function EntryListPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const notices = useNotices();
  const list = useEntryListQuery(worldId);
  const { store, data, page, params, go, activeModule, structure, sortMode, changeSort, changeStructure, chooseFolder, clearAll } = list;
  const [view, setView] = useState<View>(() => readViewPreference<View>(VIEW_PAGES.entryList.page, worldId, 'card', VIEW_PAGES.entryList.modes));
  const [moreFilters, setMoreFilters] = useState(false);
  const [batch, setBatch] = useState(false);
  const [busy, setBusy] = useState(false);
  const [moving, setMoving] = useState<string>();
  const [batchTagText, setBatchTagText] = useState('');
  const [batchFolder, setBatchFolder] = useState('');
  const [dragging, setDragging] = useState(false);
  const [picking, setPicking] = useState(false);

  // The view belongs to each world.
  useEffect(() => {
    setView(readViewPreference<View>(VIEW_PAGES.entryList.page, worldId, 'card', VIEW_PAGES.entryList.modes));
  }, [worldId]);
  const changeView = (mode: View) => {
    setView(mode);
    writeViewPreference(VIEW_PAGES.entryList.page, worldId, mode);
  };
  const onFilter = (key: string, op: FieldFilterOperator, value?: string) => list.setFieldFilters((f) => withFieldFilter(f, key, op, value));

  const actions: ItemActions = useMemo(
    () => ({
      open: (row) => navigate(entryEditorRoute(worldId, row.id)),
      toggle: (row) => store.toggle(row.id),
      tag: (tag) => go({ ...address.readAddress(params), tag }),
      favorite: (row) => void toggleFavorite(store, notices, row.id, !row.isFavorite),
      move: async (row, direction) => {
        if (moving) return;
        if (sortMode !== 'custom') changeSort('custom');
        setMoving(row.id);
        try {
          await moveEntry(store, notices, row.id, direction);
        } finally {
          setMoving(undefined);
        }
      },
    }),
    // eslint-disable-next-line react-hooks/exhaustive-deps -- changeSort only writes the world's preference
    [navigate, worldId, store, moving, sortMode, notices, go, params],
  );

  const runBatch = async (work: () => Promise<boolean>, after?: () => void) => {
    if (busy) return;
    setBusy(true);
    try {
      if (await work()) after?.();
    } finally {
      setBusy(false);
    }
  };
  const toggleBatch = () => {
    if (batch) {
      store.select([]);
      setBatchTagText('');
      setBatchFolder('');
    } else {
      changeView('compact');
    }
    setBatch(!batch);
  };
  const createEntry = () => {
    if (!page || data.loading) return;
    const target = directCreateTarget(activeModule, page.modules);
    if (target === 'newModule') navigate(newModuleRoute(worldId));
    else if (target) navigate(newEntryRoute(worldId, target.moduleId));
    else setPicking(true);
  };
  const startDragOrder = () => {
    setBatch(false);
    store.select([]);
    changeSort('custom');
    changeView('compact');
    setDragging(true);
  };
  const folderPath = (id: string) => page?.folderChoices.find((c) => c.id === id)?.label ?? '';
  const onRange = useCallback((first: number, last: number) => store.ensureRows(first, last), [store]);

  if (data.error && !page) {
    return <Result status="error" title="设定列表读取失败" subTitle="请稍后重试。" extra={<Button onClick={() => void store.refresh()}>重试</Button>} />;
  }
  if (!page) {
    return (
      <div className="lk-library-state">
        <Spin />
        <p>正在加载设定</p>
        <p className="lk-muted">正在读取当前世界下的所有设定和分类信息。</p>
      </div>
    );
  }

  const moduleName = page.modules.find((m) => m.id === activeModule)?.name ?? '';
  const tree = structure === 'tree' && !!activeModule;
  let body;
  if (tree) {
    body = (
      <EntryTreePanel
        worldId={worldId}
        page={page}
        moduleName={moduleName}
        selection={batch ? { selected: data.selected, toggle: (id) => store.toggle(id) } : undefined}
        onChooseFolder={chooseFolder}
        onChanged={(kind) => {
          if (kind === 'created') changeStructure('tree');
          if (kind === 'deleted') list.setTreeFolderId('');
          void store.refresh();
        }}
      />
    );
  } else if (page.total === 0) {
    body = page.hasEntries ? (
      <Empty description="当前筛选下没有匹配到设定">
        <p className="lk-muted">统计中已有设定，但当前分类筛选或搜索关键词没有命中。可以清空筛选查看全部设定。</p>
        {page.activeFilter && <Button onClick={clearAll}>清空筛选</Button>}
      </Empty>
    ) : (
      <Empty description="当前世界还没有设定">
        <p className="lk-muted">先选择一个分类创建设定，后续可以再补充填写项、关系和备注。</p>
      </Empty>
    );
  } else {
    body = (
      <EntryListRows
        total={page.total}
        rows={data.rows}
        compact={view === 'compact'}
        showMoves={page.state.sortMode === 'custom' && page.state.scope !== 'recent'}
        moving={moving}
        batch={batch}
        selected={data.selected}
        actions={actions}
        onRange={onRange}
      />
    );
  }

  return (
    <div className="lk-entry-list" aria-busy={data.loading}>
      <header className="lk-entry-list-head">
        <div>
          <h1>设定资料</h1>
          <p className="lk-muted">{page.worldName}</p>
        </div>
        <div className="lk-entry-list-actions">
          <Button onClick={() => setMoreFilters(!moreFilters)} aria-expanded={moreFilters}>
            更多筛选
          </Button>
          <Button
            disabled={page.total < 2 || page.activeFilter || page.total > MAX_DRAG_ENTRIES}
            title={page.total > MAX_DRAG_ENTRIES ? '条目较多时，请用卡片上的上移、下移、置顶、置底整理顺序。' : undefined}
            onClick={startDragOrder}
          >
            整理顺序
          </Button>
          <Button type={batch ? 'primary' : 'default'} onClick={toggleBatch} aria-pressed={batch}>
            整理资料
          </Button>
          {page.activeFilter && <Button onClick={clearAll}>清空筛选</Button>}
          <Button onClick={() => void exportResult(store, notices)}>导出当前结果</Button>
          <Button type="primary" onClick={createEntry}>
            新建设定
          </Button>
        </div>
      </header>
      <ModuleButtons page={page} onChoose={(id) => go(address.moduleAddress(address.readAddress(params), id))} />
      <EntryListToolbar
        page={page}
        structure={tree ? 'tree' : 'flat'}
        view={view}
        onSearch={list.onSearch}
        onSort={changeSort}
        onView={changeView}
        onStructure={changeStructure}
      />
      {page.state.tag && <TagNote tag={page.state.tag} onClear={clearAll} />}
      {moreFilters && (
        <EntryFilterPanel
          page={page}
          filters={list.fieldFilters}
          onFilter={onFilter}
          onClearFilters={() => list.setFieldFilters({})}
          onReferenceField={(m, f) => go(address.referenceFieldAddress(address.readAddress(params), m, f))}
          onReferenceTarget={(id) => go(address.referenceTargetAddress(address.readAddress(params), id))}
          onClearReference={() => go(address.clearReferenceAddress(address.readAddress(params)))}
        />
      )}
      {tree && (
        <p className="lk-entry-note">
          当前为树形视图：这里专注整理当前分类的分类目录。需要关键词搜索、排序、关联填写项筛选或卡片/紧凑列表时，可以切回“平铺”。
        </p>
      )}
      {!tree && page.state.sortMode === 'custom' && (
        <p className="lk-entry-note">
          当前为自定义排序：编辑设定不会改变展示位置，新建设定默认追加到最后。可以点击“整理顺序”进入拖拽模式，也可以继续使用设定卡片上的上移、下移、置顶、置底。
        </p>
      )}
      {batch && (
        <EntryBatchPanel
          page={page}
          selectedCount={data.selected.size}
          allSelected={page.total > 0 && data.selected.size >= page.total}
          busy={busy}
          tag={batchTagText}
          folder={batchFolder}
          onTag={setBatchTagText}
          onFolder={setBatchFolder}
          onSelectAll={(on) => (on ? void store.selectAllDisplayed() : store.select([]))}
          onClear={() => store.select([])}
          onAddTag={() => void runBatch(() => batchTag(store, notices, batchTagText, false), () => setBatchTagText(''))}
          onRemoveTag={() => void runBatch(() => batchTag(store, notices, batchTagText, true), () => setBatchTagText(''))}
          onMove={() => void runBatch(() => batchMoveToFolder(store, notices, batchFolder, folderPath(batchFolder)))}
          onDelete={() => void runBatch(() => batchDelete(store, notices, (text) => window.confirm(text)))}
        />
      )}
      {body}
      <EntryCreatePicker
        open={picking}
        modules={page.modules}
        onChoose={(moduleId) => navigate(newEntryRoute(worldId, moduleId))}
        onCancel={() => setPicking(false)}
      />
      <EntryDragOrder store={store} notices={notices} open={dragging} onClose={() => setDragging(false)} />
    </div>
  );
}
