// The annotation review page "/world/{id}/annotations" ("创作批注"): the core's board (counters, the
// status, kind and search filters, each annotation with its target lines), with 定位, 标为完成 / 重新打开
// and deletion sent back to the core. It asks for the board again on its filters and on the coalesced
// annotation, entry and module changes of its world.
import { Button, Input, Segmented, Select, notification } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { annotationBoard, annotationRepository } from '../../api';
import { DialogService } from '../../store/dialogService';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import type { AnnotationBoardItem, AnnotationBoardView } from './types';
import './annotations.css';

const CHANGE_KINDS = ['annotation', 'entry', 'module'] as const;

export function AnnotationsPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const [view, setView] = useState<AnnotationBoardView>();
  const [status, setStatus] = useState('open');
  const [kind, setKind] = useState('all');
  const [query, setQuery] = useState('');
  const request = useRef(0);
  const base = `/world/${encodeURIComponent(worldId)}`;

  const refresh = useCallback(async () => {
    const mine = ++request.current;
    try {
      const next = await annotationBoard.view({ worldId, status, kind, query });
      if (mine === request.current) setView(next);
    } catch (error) {
      console.error('[Annotations] load failed:', error);
    }
  }, [worldId, status, kind, query]);

  useEffect(() => {
    void refresh();
  }, [refresh]);
  useEffect(
    () => subscribeCoalesced({ worldId: () => worldId, kinds: CHANGE_KINDS, onReload: () => void refresh() }),
    [worldId, refresh],
  );

  const toggle = async (item: AnnotationBoardItem) => {
    const next = item.status === 'open' ? 'resolved' : 'open';
    await annotationRepository.setStatus({ id: item.id, status: next });
    if (next === 'resolved') notification.success({ title: '已完成批注', description: '这条批注已移入已完成。' });
    else notification.success({ title: '已重新打开批注', description: '这条批注已回到未处理列表。' });
    void refresh();
  };

  const remove = async (item: AnnotationBoardItem) => {
    if (!DialogService.confirm('删除这条批注后不可恢复。确认删除吗？')) return;
    await annotationRepository.delete({ id: item.id });
    notification.success({ title: '已删除批注', description: '这条本地批注已移除。' });
    void refresh();
  };

  return (
    <div className="lk-annotations">
      <section className="lk-annotations-head">
        <div>
          <h1>创作批注</h1>
          <div className="lk-annotations-links">
            <Link to={`${base}/entries`}>回到条目</Link>
            <Link to={`${base}/settings`}>功能开关</Link>
          </div>
        </div>
        {view && (
          <div className="lk-annotations-counters">
            <div className="lk-annotation-counter" data-counter="open">
              <strong>{view.counts.open}</strong>
              <span>未处理</span>
              <small className="lk-muted">需要回头处理的旁注</small>
            </div>
            <div className="lk-annotation-counter" data-counter="resolved">
              <strong>{view.counts.resolved}</strong>
              <span>已完成</span>
            </div>
            <div className="lk-annotation-counter" data-counter="all">
              <strong>{view.counts.all}</strong>
              <span>全部</span>
            </div>
          </div>
        )}
      </section>
      {view && (
        <section className="lk-annotations-filters">
          <Segmented
            value={view.status}
            onChange={(v) => setStatus(String(v))}
            options={[
              { value: 'open', label: `未处理 ${view.counts.open}` },
              { value: 'resolved', label: `已完成 ${view.counts.resolved}` },
              { value: 'all', label: '全部' },
            ]}
          />
          <Select
            className="lk-annotations-kind"
            aria-label="批注类型"
            value={view.kind}
            onChange={(v) => setKind(v)}
            options={[{ value: 'all', label: '全部类型' }, ...view.kinds.map((k) => ({ value: k.value, label: k.label }))]}
          />
          <Input.Search
            allowClear
            className="lk-annotations-search"
            placeholder="搜索批注内容、条目或字段"
            value={query}
            onChange={(e) => setQuery(e.target.value)}
          />
        </section>
      )}
      {!view && (
        <div className="lk-annotations-empty">
          <strong>正在加载批注</strong>
          <p className="lk-muted">正在读取当前世界的本地批注。</p>
        </div>
      )}
      {view && view.items.length === 0 && (
        <div className="lk-annotations-empty">
          <strong>当前筛选下没有批注</strong>
          <p className="lk-muted">可以从条目详情页的“创作批注”区域添加条目级批注，也可以在填写项旁边添加字段批注。</p>
        </div>
      )}
      {view && view.items.length > 0 && (
        <ul className="lk-annotations-list">
          {view.items.map((item) => (
            <li key={item.id} className="lk-annotation-card" data-status={item.status}>
              <div className="lk-annotation-tags">
                <span className="lk-annotation-kind">{item.kindLabel}</span>
                <span className="lk-annotation-status">{item.statusLabel}</span>
              </div>
              <p className="lk-annotation-content">{item.content}</p>
              <div className="lk-annotation-target">
                <strong>{item.targetTitle}</strong>
                <span className="lk-muted">{item.targetLine}</span>
                {item.fieldLabel !== null && <span className="lk-muted">{`· ${item.fieldLabel}`}</span>}
              </div>
              <div className="lk-annotation-actions">
                <Button size="small" onClick={() => navigate(item.locate)}>
                  定位
                </Button>
                <Button size="small" type={item.status === 'open' ? 'primary' : 'default'} onClick={() => void toggle(item)}>
                  {item.status === 'open' ? '标为完成' : '重新打开'}
                </Button>
                <Button size="small" danger onClick={() => void remove(item)}>
                  删除
                </Button>
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
