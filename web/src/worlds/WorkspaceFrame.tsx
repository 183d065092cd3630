// The minimal frame around an open world's pages: the way back to the library, the world's name,
// "新建设定", the theme controls, and the loading and failure states of the workspace store.
import { Button, Result, Spin } from 'antd';
import { useEffect } from 'react';
import { Link, NavLink, Outlet, useParams } from 'react-router';
import { ConnectionIndicator } from '../shell/ConnectionIndicator';
import { ThemeSwitcher } from '../shell/ThemeSwitcher';
import { CreateEntryFlowProvider, useCreateEntryFlow } from './createEntryFlow';
import { workspaceStore } from './WorkspaceStore';
import { useWorkspaceState } from './workspaceView';

function FrameBody({ worldId }: { worldId: string }) {
  const state = useWorkspaceState();
  const flow = useCreateEntryFlow();
  const base = `/world/${encodeURIComponent(worldId)}`;
  const current = state.worldId === worldId ? state : undefined;

  let body = <Outlet />;
  if (current?.error === 'WORLD_NOT_FOUND') {
    body = (
      <Result
        status="404"
        title="没有找到这个世界"
        subTitle="它可能已经被删除。"
        extra={<Link to="/app">返回世界库</Link>}
      />
    );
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

  return (
    <div className="lk-workspace">
      <header className="lk-workspace-bar">
        <Link className="lk-back-link" to="/app">
          ← 世界库
        </Link>
        <div className="lk-workspace-title">
          <strong>{current?.world?.name || '未命名世界'}</strong>
          {current?.world?.genre && <span className="lk-world-genre">{current.world.genre}</span>}
        </div>
        <nav className="lk-workspace-nav">
          <NavLink end to={base}>
            世界概览
          </NavLink>
          <NavLink to={`${base}/first-role`}>第一位角色</NavLink>
        </nav>
        <span className="lk-world-row-spacer" />
        <ConnectionIndicator />
        <Button type="primary" disabled={!current?.world} onClick={() => flow.open(worldId)}>
          新建设定
        </Button>
        <ThemeSwitcher compact />
      </header>
      <div className="lk-workspace-body">{body}</div>
    </div>
  );
}

export function WorkspaceFrame() {
  const { worldId = '' } = useParams();
  useEffect(() => {
    if (worldId) void workspaceStore.loadWorld(worldId);
  }, [worldId]);
  return (
    <CreateEntryFlowProvider>
      <FrameBody worldId={worldId} />
    </CreateEntryFlowProvider>
  );
}
