// The start page "/app": the user's worlds as cards or compact rows, search, recent worlds, the
// create dialog, templates and the sample world ("/app?example=1" opens it at once).
import { App, Button, Empty, Segmented, Spin } from 'antd';
import { useCallback, useEffect, useState } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import { RpcError, worldLibrary } from '../api';
import { languageService } from '../shell/language/languageService';
import { DialogService } from '../store/dialogService';
import { libraryShellStore, useLibraryShell } from '../shell/library/libraryShellStore';
import { readViewPreference, VIEW_PAGES, writeViewPreference } from '../shell/viewPreference';
import { WorldImportButton } from '../exchange/WorldImportButton';
import { CreateWorldDialog } from './CreateWorldDialog';
import { LibraryHeader } from './LibraryHeader';
import { readLibraryView } from './libraryView';
import { TemplateCards } from './TemplateCards';
import type { LibraryView, WorldCard as WorldCardData } from './types';
import { WorldCard } from './WorldCard';

type Mode = 'card' | 'compact';
const { page: VIEW_PAGE, modes: VIEW_MODES } = VIEW_PAGES.worldList;

export function WorldLibraryPage() {
  const { message } = App.useApp();
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const openExample = params.get('example') === '1';
  const [view, setView] = useState<LibraryView>();
  const [unauthorized, setUnauthorized] = useState(false);
  // The search box and the create button live in the library shell's top bar.
  const { search, createPending } = useLibraryShell();
  const setSearch = libraryShellStore.setSearch;
  const [mode, setMode] = useState<Mode>(() => readViewPreference<Mode>(VIEW_PAGE, null, 'card', VIEW_MODES));
  const [creating, setCreating] = useState(false);
  const [deletingId, setDeletingId] = useState<string>();
  const [openingSample, setOpeningSample] = useState(false);

  const load = useCallback(async (text: string) => {
    try {
      setView(readLibraryView(await worldLibrary.libraryView({ search: text })));
    } catch (error) {
      // A library that cannot be read shows as empty; only a missing session needs saying.
      console.error('[WorldLibraryStore] load failed:', error);
      if (error instanceof RpcError && error.code === 'UNAUTHORIZED') setUnauthorized(true);
      setView({ worlds: [], recentIds: [], worldCount: 0, totalCount: 0, hasWorlds: false, hasSearchResults: false });
    }
  }, []);

  const openSample = useCallback(async () => {
    setOpeningSample(true);
    try {
      const id = await worldLibrary.getOrCreateSample();
      navigate(`/world/${encodeURIComponent(id)}`, { replace: openExample });
    } catch (error) {
      console.error('[WorldLibrary] open sample failed:', error);
      message.error('示例世界暂时无法创建，请确认浏览器允许本地存储后重试。');
      setOpeningSample(false);
    }
  }, [message, navigate, openExample]);

  useEffect(() => {
    if (!createPending) return;
    libraryShellStore.takeCreate();
    setCreating(true);
  }, [createPending]);

  useEffect(() => {
    if (openExample) void openSample();
    // The sample opens instead of the library; the library loads only when it is shown.
  }, [openExample, openSample]);

  useEffect(() => {
    if (!openExample) void load(search);
  }, [openExample, load, search]);

  const changeMode = (next: Mode) => {
    setMode(next);
    writeViewPreference(VIEW_PAGE, null, next);
  };

  const deleteWorld = async (card: WorldCardData) => {
    if (!DialogService.confirm(languageService.translate('确认删除这个世界吗？该操作会同时删除分类、设定资料和关系数据。'))) return;
    setDeletingId(card.world.id);
    try {
      await worldLibrary.deleteWorld({ id: card.world.id });
      await load(search);
    } catch (error) {
      console.error('[WorldLibraryStore] deleteWorld failed:', error);
      message.error('删除世界失败，请确认浏览器允许本地存储后重试。');
    } finally {
      setDeletingId(undefined);
    }
  };

  const imported = async (worldId: string) => {
    await load(search);
    navigate(`/world/${encodeURIComponent(worldId)}`);
  };

  const created = (worldId: string) => {
    setCreating(false);
    navigate(`/world/${encodeURIComponent(worldId)}/first-role`);
  };

  if (openExample) {
    return (
      <main className="lk-library lk-library-centered">
        <Spin tip="正在打开示例世界">
          <div className="lk-spin-space" />
        </Spin>
      </main>
    );
  }

  const recent = view ? view.recentIds.map((id) => view.worlds.find((c) => c.world.id === id)!).filter(Boolean) : [];
  return (
    <main className="lk-library">
      <LibraryHeader worldCount={view?.worldCount} unauthorized={unauthorized} />
      <section className="lk-library-actions">
        <Button type="primary" size="large" onClick={() => setCreating(true)}>
          创建一个世界
        </Button>
        <Button size="large" loading={openingSample} onClick={() => void openSample()}>
          打开示例世界
        </Button>
        <WorldImportButton label="导入世界" size="large" onImported={imported} />
      </section>

      {!view && (
        <div className="lk-library-state">
          <Spin />
          <p>正在读取你的世界</p>
        </div>
      )}

      {view && !view.hasWorlds && (
        <Empty className="lk-library-state" description={false}>
          <h2>从一个名字开始</h2>
          <p>先写一个名字就能开始，题材、简介和标签可以以后再补。</p>
          <Button type="primary" onClick={() => setCreating(true)}>
            创建一个世界
          </Button>
        </Empty>
      )}

      {view && view.hasWorlds && !view.hasSearchResults && (
        <Empty className="lk-library-state" description={false}>
          <h2>没有找到相关世界</h2>
          <p>可以换一个世界名称、题材或标签，也可以清空搜索查看全部。</p>
          <Button onClick={() => setSearch('')}>清空搜索</Button>
        </Empty>
      )}

      {view && view.hasSearchResults && (
        <>
          {recent.length > 0 && (
            <section className="lk-library-section">
              <h2>最近访问</h2>
              <div className="lk-recent-worlds">
                {recent.map((c) => (
                  <button key={c.world.id} className="lk-recent-world" onClick={() => navigate(c.resumeUrl)}>
                    <strong>{c.world.name}</strong>
                    <span>{`上次停在：${c.locationLabel}`}</span>
                  </button>
                ))}
              </div>
            </section>
          )}
          <section className="lk-library-section">
            <div className="lk-section-head">
              <h2>全部世界</h2>
              <Segmented<Mode>
                value={mode}
                onChange={changeMode}
                options={[
                  { label: '卡片', value: 'card' },
                  { label: '紧凑', value: 'compact' },
                ]}
              />
            </div>
            <div className={mode === 'card' ? 'lk-world-grid' : 'lk-world-rows'}>
              {view.worlds.map((c) => (
                <WorldCard
                  key={c.world.id}
                  card={c}
                  compact={mode === 'compact'}
                  deleting={deletingId === c.world.id}
                  onDelete={(card) => void deleteWorld(card)}
                />
              ))}
            </div>
          </section>
        </>
      )}

      <TemplateCards onCreated={created} />
      <CreateWorldDialog open={creating} onClose={() => setCreating(false)} onCreated={created} />
    </main>
  );
}
