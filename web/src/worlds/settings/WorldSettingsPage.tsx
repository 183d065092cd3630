// The world's settings page "/world/{id}/settings" ("功能与数据"): the basic information, the feature
// switches, the local backup, the import templates and the JSON entry import, the links to the world's
// outcomes and to the open-data description, the usage guide and deleting the world. Everything it
// shows comes from the core; it asks again on the world's coalesced changes.
import { Button, Card, Modal, Spin } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { RpcError, worldLibrary, worldSettings } from '../../api';
import { BackupSection } from '../../exchange/BackupSection';
import type { World } from '../../store/records';
import { DialogService } from '../../store/dialogService';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import { workspaceStore } from '../WorkspaceStore';
import { EntryImportSection } from './EntryImportSection';
import { FeatureSwitches } from './FeatureSwitches';
import type { WorldSettingsView } from './types';
import { WorldMetaForm } from './WorldMetaForm';
import './settings.css';

const CHANGE_KINDS = ['world', 'module', 'entry'] as const;
const BLOCKED_WINDOW = '浏览器拦截了新窗口。请允许打开新窗口后重试，或手动访问开放资料协议页面。';

export function WorldSettingsPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const [view, setView] = useState<WorldSettingsView>();
  const [missing, setMissing] = useState(false);
  const [guideOpen, setGuideOpen] = useState(false);
  const [deleting, setDeleting] = useState(false);
  const [openDataAddress, setOpenDataAddress] = useState<string>();
  const latest = useRef(0);

  const load = useCallback(async () => {
    const mine = ++latest.current;
    try {
      const next = await worldSettings.view({ worldId });
      if (mine !== latest.current) return;
      setView(next);
      setMissing(false);
    } catch (error) {
      if (mine !== latest.current) return;
      if (error instanceof RpcError && error.code === 'WORLD_NOT_FOUND') setMissing(true);
      else console.error('[WorldSettings] load failed:', error);
    }
  }, [worldId]);

  useEffect(() => {
    setView(undefined);
    setMissing(false);
    void load();
  }, [load]);

  useEffect(() => subscribeCoalesced({ worldId: () => worldId, kinds: CHANGE_KINDS, onReload: () => void load() }), [worldId, load]);

  // Asked ahead, so the click opens the window at once (a window opened after a wait is blocked).
  useEffect(() => {
    worldSettings.openDataAddress().then(setOpenDataAddress, (error: unknown) => console.warn('[WorldSettings] open-data address:', error));
  }, []);

  const metaSaved = (world: World) => {
    void workspaceStore.updateWorldSnapshot(world);
    void load();
  };

  const openData = () => {
    const opened = openDataAddress ? window.open(openDataAddress, '_blank') : null;
    if (!opened) {
      DialogService.alert(BLOCKED_WINDOW);
      return;
    }
    try {
      opened.opener = null;
    } catch {
      // A window that is already elsewhere (the desktop's system browser) has no opener to cut.
    }
  };

  const deleteWorld = async () => {
    if (!view) return;
    if (!DialogService.confirm(`确认删除世界「${view.world.name}」吗？该操作不可恢复。`)) return;
    setDeleting(true);
    try {
      await worldLibrary.deleteWorld({ id: worldId });
      workspaceStore.reset();
      void navigate('/app');
    } catch (error) {
      console.error('[WorldSettings] delete failed:', error);
      setDeleting(false);
    }
  };

  if (missing) {
    return (
      <div className="lk-world-settings lk-world-settings-state">
        <h1>未找到世界</h1>
        <Link to="/app">返回世界列表</Link>
      </div>
    );
  }
  if (!view) {
    return (
      <div className="lk-world-settings lk-world-settings-state">
        <Spin />
        <p>正在加载设置</p>
      </div>
    );
  }
  const base = `/world/${encodeURIComponent(worldId)}`;
  return (
    <div className="lk-world-settings">
      <header className="lk-world-settings-header">
        <div>
          <h1>功能与数据</h1>
          <p className="lk-settings-hint">管理世界的基本信息、常用功能、备份与批量导入。</p>
        </div>
        <div className="lk-settings-actions">
          <Button onClick={() => setGuideOpen(true)}>使用指南</Button>
          <Link to={`${base}/outcomes`} data-testid="settings-outcomes">
            打开世界成果
          </Link>
        </div>
      </header>
      <WorldMetaForm worldId={worldId} meta={view.meta} onSaved={metaSaved} />
      <FeatureSwitches worldId={worldId} groups={view.featureGroups} onChanged={load} />
      <BackupSection worldId={worldId} />
      <EntryImportSection worldId={worldId} modules={view.importModules} onImported={load} />
      <Card className="lk-settings-card" title="开放资料">
        <p className="lk-settings-hint">导出的资料遵循公开的开放资料格式，可以在其他工具里继续使用。</p>
        <Button onClick={openData} data-testid="settings-open-data">
          查看开放资料协议
        </Button>
      </Card>
      <Card className="lk-settings-card lk-settings-danger" title="删除世界">
        <p className="lk-settings-hint">删除会同时移除模块、条目和关系。</p>
        <Button danger loading={deleting} onClick={() => void deleteWorld()} data-testid="settings-delete-world">
          删除当前世界
        </Button>
      </Card>
      <Modal open={guideOpen} title="功能与数据使用指南" footer={null} onCancel={() => setGuideOpen(false)}>
        <ul className="lk-settings-guide">
          <li>基本信息：修改世界名称、简介、类型和标签，标签用逗号分隔。</li>
          <li>功能开关：打开或隐藏常用入口；隐藏的功能不会删除数据。</li>
          <li>本地备份：导出系统备份，或把备份文件导入为新世界。</li>
          <li>批量导入：先选择模块，再选择 JSON 文件并预览，确认后才会写入，且只会新增条目。</li>
          <li>删除世界：会同时移除模块、条目和关系，无法恢复。</li>
        </ul>
      </Modal>
    </div>
  );
}
