// The timeline page "/world/{worldId}/timeline": filters and zoom controls, the river (or the compare
// lines, the chronicle or the card list), the detail drawer and the era manager. Everything it shows is
// the view the core computed for the page's state.
import { Button, Empty, Result, Spin, notification } from 'antd';
import { useCallback, useEffect, useState } from 'react';
import { useParams } from 'react-router';
import { timeline } from '../../api';
import { downloadText } from '../../store/downloads';
import { EraManager } from './EraManager';
import { Chronicle, CompareLines, RecordCard, RecordList } from './TimelineCards';
import { TimelineDrawer } from './TimelineDrawer';
import { TimelineRiver } from './TimelineRiver';
import { TimelineToolbar } from './TimelineToolbar';
import type { TimelineAction } from './types';
import { useTimelinePage } from './useTimelinePage';
import './timeline.css';

function localDate(): string {
  const d = new Date();
  return `${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}`;
}

export function TimelinePage() {
  const { worldId = '' } = useParams();
  const page = useTimelinePage(worldId);
  const { view, state } = page;
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [erasOpen, setErasOpen] = useState(false);
  const [api, holder] = notification.useNotification();

  useEffect(() => {
    if (!page.notice) return;
    api[page.notice.type === 'warning' ? 'warning' : 'info']({ message: page.notice.title, description: page.notice.text });
    page.clearNotice();
  }, [page.notice, api, page]);

  const act = useCallback(
    (action: TimelineAction) => {
      if (action.type === 'chooseItem') setDrawerOpen(true);
      page.act(action);
    },
    [page],
  );
  const choose = useCallback((id: string) => act({ type: 'chooseItem', id }), [act]);

  const exportChronicle = async () => {
    const doc = await timeline.chronicle({ worldId, state, localDate: localDate() });
    if (doc.notice || !doc.text || !doc.fileName) {
      api.warning({ message: doc.notice?.title ?? '暂无可导出内容', description: doc.notice?.text ?? '当前筛选条件下没有编年史记录。' });
      return;
    }
    downloadText(doc.text, doc.fileName, doc.mime);
    api.success({ message: '已导出编年史', description: '已生成可直接打开、复制和分享的整理文档。' });
  };

  return (
    <div className="lk-timeline-page">
      {holder}
      <header className="lk-timeline-head">
        <h1>时间线</h1>
        {view && <p className="lk-timeline-heading" data-testid="timeline-heading">{view.heading}</p>}
      </header>
      <TimelineToolbar
        view={view}
        state={state}
        setState={page.setState}
        act={act}
        onExport={() => void exportChronicle()}
        onClear={page.clearFilters}
        onEras={() => setErasOpen(true)}
        onRefresh={page.refresh}
      />
      {page.status === 'failed' && <Result status="warning" title="读取失败" subTitle="时间线读取失败。" />}
      {page.status === 'loading' && !view && (
        <div className="lk-timeline-loading">
          <Spin />
          <strong>正在读取时间线</strong>
          <span>正在读取条目、模块和时间索引。</span>
        </div>
      )}
      {view && view.emptyPanel && <Empty description={`${view.emptyPanel.title}：${view.emptyPanel.text}`} />}
      {view && state.viewMode === 'river' && (
        <>
          <div className="lk-timeline-macro">
            {view.macro.figures.map((f) => (
              <div key={f.label} className="lk-timeline-figure" title={f.hint}>
                <span className="lk-timeline-figure-value">{f.value}</span>
                <span className="lk-timeline-label">{f.label}</span>
                <span className="lk-timeline-muted">{f.hint}</span>
              </div>
            ))}
          </div>
          {view.macro.keyItems.length > 0 && (
            <div className="lk-timeline-key">
              <span className="lk-timeline-label">宏观重点</span>
              {view.macro.keyItems.map((c) => (
                <Button key={c.id} size="small" onClick={() => choose(c.id)}>
                  {c.title}
                </Button>
              ))}
            </div>
          )}
          <TimelineRiver view={view} onAction={act} />
          <p className="lk-timeline-muted">{view.declutterLine}</p>
          {view.hiddenBars > 0 && <p className="lk-timeline-muted">{`另有 ${view.hiddenBars} 条记录超出可显示的轨道，可放大或筛选后查看`}</p>}
          {view.clusterPanel && (
            <section className="lk-timeline-cluster-panel">
              <h3>{view.clusterPanel.label}</h3>
              {view.clusterPanel.items.map((c) => (
                <RecordCard key={c.id} card={c} onChoose={choose} />
              ))}
            </section>
          )}
        </>
      )}
      {view && (state.viewMode === 'river' || state.viewMode === 'cards') && (
        <RecordList
          items={view.list.items}
          total={view.list.total}
          offset={view.list.offset}
          limit={state.listLimit}
          selectedId={view.selected?.id}
          onChoose={choose}
          onPage={(offset) => page.setState({ listOffset: offset })}
        />
      )}
      {view && state.viewMode === 'compare' && view.compare && (
        <CompareLines lines={view.compare.lines} summary={view.compare.summary} empty={view.compare.empty} onChoose={choose} />
      )}
      {view && state.viewMode === 'chronicle' && view.chronicle && (
        <Chronicle chapters={view.chronicle.chapters} summary={view.chronicle.summary} onChoose={choose} />
      )}
      <TimelineDrawer worldId={worldId} open={drawerOpen} detail={view?.selected ?? null} onClose={() => setDrawerOpen(false)} onChoose={choose} />
      <EraManager
        worldId={worldId}
        open={erasOpen}
        eras={view?.eras ?? []}
        onClose={() => setErasOpen(false)}
        onChanged={(deleted) => (deleted && state.eraFilter === deleted ? page.setState({ eraFilter: 'all' }) : page.refresh())}
      />
    </div>
  );
}
