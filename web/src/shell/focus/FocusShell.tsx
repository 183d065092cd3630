// The frame around the two long-form editors: a slim top bar, the world, quick jumps to the editor's
// sections, and a drawer with editing hints or the world's context.
import { Button, Drawer } from 'antd';
import { useEffect, useState } from 'react';
import { Link, Outlet, useLocation, useParams } from 'react-router';
import { CreateEntryFlowProvider } from '../../worlds/createEntryFlow';
import { workspaceStore } from '../../worlds/WorkspaceStore';
import { useWorkspaceState } from '../../worlds/workspaceView';
import { LanguageSwitcher } from '../language/LanguageSwitcher';

const MODULE_ANCHORS = [
  { id: 'module-basic', label: '基础设置' },
  { id: 'module-fields', label: '卡片结构' },
  { id: 'module-new-field', label: '新增填写项' },
  { id: 'module-preview', label: '预览' },
];
const ENTRY_ANCHORS = [
  { id: 'entry-basic', label: '基础信息' },
  { id: 'entry-custom-fields', label: '设定卡片' },
  { id: 'entry-relations', label: '关系' },
  { id: 'entry-notes', label: '备注' },
];

export function FocusShell() {
  const { worldId = '' } = useParams();
  const location = useLocation();
  const state = useWorkspaceState();
  const [navOpen, setNavOpen] = useState(false);
  const [drawerOpen, setDrawerOpen] = useState(false);
  useEffect(() => {
    if (worldId) void workspaceStore.loadWorld(worldId);
  }, [worldId]);

  const current = state.worldId === worldId ? state : undefined;
  const world = current?.world;
  const loading = !world || current?.loading;
  const onModuleEditor = /\/modules\/[^/]+\/schema$/.test(location.pathname);
  const anchors = onModuleEditor ? MODULE_ANCHORS : ENTRY_ANCHORS;
  const worldHref = `/world/${encodeURIComponent(worldId)}`;
  const jump = (id: string) => {
    document.getElementById(id)?.scrollIntoView({ behavior: 'smooth', block: 'start' });
    setNavOpen(false);
  };

  const side = (
    <div className="lk-focus-side">
      <h4>当前世界</h4>
      <Link to={worldHref}>{world?.name?.trim() || '未命名世界'}</Link>
      <Link to="/app">返回世界列表</Link>
      <h4>快速跳转</h4>
      {anchors.map((a) => (
        <button key={a.id} type="button" className="lk-quick-jump" onClick={() => jump(a.id)}>
          {a.label}
        </button>
      ))}
    </div>
  );

  return (
    <CreateEntryFlowProvider>
      <div className="lk-focus-shell">
        <header className="lk-focus-topbar">
          <Button className="lk-nav-toggle" aria-label="打开编辑导航" onClick={() => setNavOpen(true)}>
            ☰
          </Button>
          <Link to="/app">返回世界库</Link>
          <Link to={worldHref} className="lk-brand">
            {`${world?.name?.trim() || '未命名世界'} / 编辑模式`}
          </Link>
          <strong className="lk-topbar-title">{world?.name?.trim() || '编辑器'}</strong>
          <span className="lk-muted">{loading ? '加载中' : '上下文已同步'}</span>
          <span className="lk-topbar-spacer" />
          <LanguageSwitcher />
          <Button onClick={() => setDrawerOpen(true)}>{onModuleEditor ? '编辑提示' : '世界上下文'}</Button>
        </header>
        <div className="lk-focus-body">
          <aside className="lk-focus-aside">{side}</aside>
          <main className="lk-focus-main">
            <Outlet />
          </main>
        </div>
        <Drawer open={navOpen} placement="left" title="快速跳转" onClose={() => setNavOpen(false)}>
          {side}
        </Drawer>
        <Drawer open={drawerOpen} title={onModuleEditor ? '编辑提示' : '世界上下文'} onClose={() => setDrawerOpen(false)}>
          {onModuleEditor ? (
            <p>
              这里调整的是“设定卡片结构”，不是填写具体条目内容。普通用户只需要关注“填写项名称”和“内容类型”；内部标识、显示条件等进阶设置可以先不用管。
            </p>
          ) : loading ? (
            <p>正在加载世界信息…</p>
          ) : world?.description?.trim() ? (
            <p>{world.description}</p>
          ) : (
            <p>还没有填写世界简介。可以到「世界设置」里补充一句这个世界的大致题材、背景或创作方向。</p>
          )}
        </Drawer>
      </div>
    </CreateEntryFlowProvider>
  );
}
