// The module list ("/world/:worldId/modules"): the open world's modules as cards, compact rows or a
// group tree (the choice remembered per world), with grouping, ordering, creation and deletion.
import { Button, Empty, Segmented, Spin } from 'antd';
import { useEffect, useMemo, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { moduleSchema } from '../../api';
import { readViewPreference, VIEW_PAGES, writeViewPreference } from '../../shell/viewPreference';
import type { ModuleSummary } from '../types';
import { useWorkspaceState, workspaceView } from '../workspaceView';
import { ModuleCardItem, ModuleRowItem } from './ModuleListItems';
import { reorderModules } from './moduleListActions';
import { ModuleTree } from './ModuleTree';
import { newModuleRoute } from './routes';
import { SortDialog } from './SortableList';
import type { ModuleTreeGroup } from './types';
import './modules.css';

type Mode = (typeof VIEW_PAGES.moduleList.modes)[number];
const MODES = VIEW_PAGES.moduleList.modes;

export function ModuleListPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const state = useWorkspaceState();
  const [mode, setMode] = useState<Mode>(() => readViewPreference<Mode>(VIEW_PAGES.moduleList.page, worldId, 'card', MODES));
  const [sorting, setSorting] = useState(false);
  const [savingOrder, setSavingOrder] = useState(false);
  const [groups, setGroups] = useState<ModuleTreeGroup[]>([]);

  // The workspace shell loads the world; the remembered view belongs to each world.
  useEffect(() => {
    setMode(readViewPreference<Mode>(VIEW_PAGES.moduleList.page, worldId, 'card', MODES));
  }, [worldId]);

  const current = state.worldId === worldId ? state : undefined;
  const modules: ModuleSummary[] = current ? workspaceView(current).moduleSummaries : [];

  useEffect(() => {
    if (mode !== 'tree') return;
    let live = true;
    moduleSchema.groupModulesForTree({ modules }).then(
      (g) => live && setGroups(g),
      (error: unknown) => console.warn('[ModuleList] grouping failed:', error),
    );
    return () => {
      live = false;
    };
  }, [mode, modules]);

  const items = useMemo(() => modules.map((m) => ({ id: m.id, label: m.name, hint: m.groupName || undefined })), [modules]);

  const changeMode = (next: Mode) => {
    setMode(next);
    writeViewPreference(VIEW_PAGES.moduleList.page, worldId, next);
  };

  const finishSort = async (ids: string[]) => {
    setSavingOrder(true);
    try {
      await reorderModules(worldId, ids);
    } finally {
      setSavingOrder(false);
      setSorting(false);
    }
  };

  const itemProps = (m: ModuleSummary, i: number) => ({ worldId, module: m, first: i === 0, last: i === modules.length - 1 });
  let body;
  if (!current?.derived) {
    body = (
      <div className="lk-library-state">
        <Spin />
      </div>
    );
  } else if (modules.length === 0) {
    body = <Empty description="当前世界还没有可用分类" />;
  } else if (mode === 'tree') {
    body = <ModuleTree worldId={worldId} groups={groups} modules={modules} />;
  } else if (mode === 'compact') {
    body = (
      <div className="lk-module-rows">
        {modules.map((m, i) => (
          <ModuleRowItem key={m.id} {...itemProps(m, i)} />
        ))}
      </div>
    );
  } else {
    body = (
      <div className="lk-module-cards">
        {modules.map((m, i) => (
          <ModuleCardItem key={m.id} {...itemProps(m, i)} />
        ))}
      </div>
    );
  }

  return (
    <div className="lk-module-list">
      <header className="lk-editor-head">
        <div>
          <h1>分类与模板</h1>
          <p className="lk-muted">每个分类决定一类设定卡片要填写哪些内容。</p>
        </div>
        <div className="lk-editor-actions">
          <Segmented
            value={mode}
            options={[
              { value: 'card', label: '卡片' },
              { value: 'compact', label: '紧凑' },
              { value: 'tree', label: '分组树' },
            ]}
            onChange={(v) => changeMode(v as Mode)}
          />
          {modules.length >= 2 && <Button onClick={() => setSorting(true)}>调整顺序</Button>}
          <Button type="primary" onClick={() => navigate(newModuleRoute(worldId))}>
            新建分类
          </Button>
        </div>
      </header>
      {body}
      <SortDialog
        open={sorting}
        title="调整分类顺序"
        intro="拖动分类调整它们在工作区中的顺序。"
        items={items}
        busy={savingOrder}
        onDone={(ids) => void finishSort(ids)}
        onCancel={() => setSorting(false)}
      />
    </div>
  );
}
