// The frame around every page of an open world: navigation, the top bar with the world, search and
// "新建设定", the entries toolbar, and the side panel for narrow windows.
import { Button, Drawer, Dropdown, Result, Spin, Tabs } from 'antd';
import { useEffect, useMemo, useState } from 'react';
import { Link, Outlet, useLocation, useNavigate, useParams } from 'react-router';
import { CreateEntryFlowProvider, useCreateEntryFlow } from '../../worlds/createEntryFlow';
import { newModuleRoute } from '../../worlds/modules/routes';
import { workspaceStore } from '../../worlds/WorkspaceStore';
import { useWorkspaceState, workspaceView } from '../../worlds/workspaceView';
import { ConnectionIndicator } from '../ConnectionIndicator';
import { LanguageSwitcher } from '../language/LanguageSwitcher';
import { ThemeSwitcher } from '../ThemeSwitcher';
import { activeSection, visibleNavItems, type NavWorldFacts } from './navigation';
import { QuickActionsPanel } from './QuickActionsPanel';
import { availableQuickActions, type QuickAction } from './quickActions';
import { WorkspaceNav } from './WorkspaceNav';
import { WorkspaceSearchBox } from './WorkspaceSearchBox';

const ENTRY_SCOPES = [
  { key: 'all', label: '全部' },
  { key: 'recent', label: '最近编辑' },
  { key: 'favorites', label: '收藏设定' },
];

function ShellBody({ worldId }: { worldId: string }) {
  const state = useWorkspaceState();
  const flow = useCreateEntryFlow();
  const navigate = useNavigate();
  const location = useLocation();
  const [drawerOpen, setDrawerOpen] = useState(false);
  const current = state.worldId === worldId ? state : undefined;
  const view = current ? workspaceView(current) : undefined;
  const base = `/world/${encodeURIComponent(worldId)}`;

  const facts: NavWorldFacts = useMemo(() => {
    const features = current?.derived?.features ?? {};
    return {
      // A key the world does not know counts as on.
      isFeatureEnabled: (key: string) => features[key] ?? true,
      lawModuleId: current?.derived?.lawModuleId,
      hasCharacterEntry: Boolean(current?.derived?.hasCharacterEntry),
    };
  }, [current]);
  // Until the world is read, and for a world that does not exist, there are no features to offer.
  const known = Boolean(current?.world);
  const items = known ? visibleNavItems(facts) : [];
  const active = activeSection(location.pathname, location.search, facts);
  const modules = view?.visibleModules ?? [];
  const actions = known ? availableQuickActions({ isFeatureEnabled: facts.isFeatureEnabled, moduleCount: modules.length }) : [];

  const createEntry = () => {
    if (modules.length === 0) navigate(newModuleRoute(worldId));
    else if (modules.length === 1) flow.open(worldId, modules[0].id);
    else flow.open(worldId);
  };
  const runAction = (action: QuickAction) => {
    setDrawerOpen(false);
    if (action.key === 'create-entry') createEntry();
    else navigate(`${base}${action.route}`);
  };
  const openScope = (scope: string) => {
    if (!worldId) {
      console.error('[WorkspaceShell] open entry scope failed: missing worldId');
      return;
    }
    navigate(scope === 'all' ? `${base}/entries` : `${base}/entries?${new URLSearchParams({ scope })}`);
  };
  const scope = new URLSearchParams(location.search).get('scope');

  let body = <Outlet />;
  if (current?.error === 'WORLD_NOT_FOUND') {
    body = <Result status="404" title="没有找到这个世界" subTitle="它可能已经被删除。" extra={<Link to="/app">返回世界库</Link>} />;
  } else if (current?.error && !current.world) {
    body = (
      <Result
        status="error"
        title="世界资料读取失败，请确认浏览器允许本地存储后重试。"
        extra={<Button onClick={() => void workspaceStore.refresh(worldId)}>重试</Button>}
      />
    );
  } else if (!current?.world) {
    body = (
      <div className="lk-library-state">
        <Spin />
        <p>正在加载世界数据</p>
      </div>
    );
  }

  const world = current?.world;
  const nav = (
    <WorkspaceNav
      worldId={worldId}
      items={items}
      active={active}
      labEnabled={known && facts.isFeatureEnabled('lab')}
      onNavigate={() => setDrawerOpen(false)}
    />
  );

  return (
    <div className="lk-workspace-shell">
      <aside className="lk-workspace-side">
        <Link to="/app" className="lk-side-home">
          我的世界
        </Link>
        {nav}
      </aside>
      <div className="lk-workspace-main">
        <header className="lk-workspace-topbar">
          <Button className="lk-nav-toggle" aria-label="打开导航" onClick={() => setDrawerOpen(true)}>
            ☰
          </Button>
          <div className="lk-topbar-title">
            {world && (
              <>
                <strong className="lk-world-name">{world.name?.trim() || '未命名世界'}</strong>
                <small className="lk-world-description">{world.description?.trim() || '暂无世界简介。'}</small>
                <small className="lk-world-genre">{world.genre?.trim() || '未设置题材'}</small>
              </>
            )}
          </div>
          {current?.loading && <span className="lk-muted">正在加载世界数据</span>}
          <WorkspaceSearchBox worldId={worldId} revision={current?.revision ?? 0} />
          <Button type="primary" disabled={!world} onClick={createEntry}>
            新建设定
          </Button>
          <Dropdown
            trigger={['click']}
            menu={{
              items: [
                { key: 'feedback', disabled: true, label: '反馈问题' },
                { key: 'survey', disabled: true, label: '匿名体验调查' },
              ],
            }}
          >
            <Button aria-label="更多">⋯</Button>
          </Dropdown>
          <ConnectionIndicator />
          <LanguageSwitcher />
        </header>
        {active === 'entries' && (
          <Tabs
            className="lk-entries-toolbar"
            activeKey={scope === 'recent' || scope === 'favorites' ? scope : 'all'}
            onChange={openScope}
            items={ENTRY_SCOPES.map((s) => ({ key: s.key, label: s.label }))}
          />
        )}
        <main className="lk-workspace-body">{body}</main>
      </div>
      <Drawer open={drawerOpen} placement="left" onClose={() => setDrawerOpen(false)} title="我的世界" size={300}>
        <Link to="/app" onClick={() => setDrawerOpen(false)}>
          我的世界
        </Link>
        {nav}
        <h4>快捷入口</h4>
        <QuickActionsPanel actions={actions} compact onRun={runAction} />
        <h4>界面主题</h4>
        <ThemeSwitcher compact />
        {known && (
          <p>
            <Link to={`${base}/settings`} onClick={() => setDrawerOpen(false)}>
              功能与数据
            </Link>
          </p>
        )}
      </Drawer>
    </div>
  );
}

export function WorkspaceShell() {
  const { worldId = '' } = useParams();
  useEffect(() => {
    if (worldId) void workspaceStore.loadWorld(worldId);
  }, [worldId]);
  return (
    <CreateEntryFlowProvider>
      <ShellBody worldId={worldId} />
    </CreateEntryFlowProvider>
  );
}
