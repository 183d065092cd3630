// The relation graph page "/world/{worldId}/relations": the filters, the heading and explanation
// lines, the drawing or the relation tree, the side panel, the legends and the type manager. The
// core computes the whole model; the page draws it and keeps only its filters and dragged positions.
import { Alert, Button, Input, Segmented, Select, Spin, Tooltip } from 'antd';
import { useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { GraphCanvas } from './GraphCanvas';
import { GraphGuide } from './GraphGuide';
import { GraphSidePanel } from './GraphSidePanel';
import { RelationTreeView } from './RelationTreeView';
import { RelationTypeManager } from './RelationTypeManager';
import type { RelationCategory } from './types';
import { useRelationGraph, type GraphMode } from './useRelationGraph';
import './relationGraph.css';

export function RelationGraphPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const g = useRelationGraph(worldId);
  const [managing, setManaging] = useState(false);
  const base = `/world/${encodeURIComponent(worldId)}`;
  const openEntry = (id: string) => navigate(`${base}/entries/${encodeURIComponent(id)}`);
  const v = g.view;

  if (g.load === 'failed' && !v) return <Alert type="error" showIcon message="关系图谱加载失败，请刷新后再试。" className="lk-graph-alert" />;
  if (!v) return <Spin tip="正在加载关系图谱……" className="lk-graph-loading"><div /></Spin>;

  const f = g.filters;
  return (
    <div className="lk-graph-page">
      <header className="lk-graph-head">
        <div>
          <h1>关系图谱</h1>
          <p className="lk-graph-heading" data-testid="graph-heading">{v.heading}</p>
          <p className="lk-muted" data-testid="graph-noise-line">{v.noiseLine}</p>
          {v.hiddenLine && <p className="lk-muted" data-testid="graph-hidden-line">{v.hiddenLine}</p>}
        </div>
        <div className="lk-graph-head-actions">
          <GraphGuide />
          <Link to={`${base}/entries`}>去条目中添加关系</Link>
        </div>
      </header>

      <div className="lk-graph-toolbar">
        <Input.Search
          allowClear
          value={f.search}
          placeholder="搜索条目、关系类型或关系备注"
          aria-label="搜索条目、关系类型或关系备注"
          onChange={(e) => g.setFilter('search', e.target.value)}
          className="lk-graph-search"
        />
        <Select aria-label="模块" className="lk-graph-select" value={f.moduleId} options={v.moduleOptions} onChange={(m: string) => g.setFilter('moduleId', m)} data-testid="graph-module" />
        <Segmented
          value={f.scope}
          onChange={(s) => g.setFilter('scope', s as 'related' | 'module')}
          options={[
            { value: 'related', label: '显示关联条目' },
            {
              value: 'module',
              disabled: !v.scopeEnabled,
              label: v.scopeEnabled ? '只看选中模块' : <Tooltip title="先选择一个模块后再启用">只看选中模块</Tooltip>,
            },
          ]}
        />
        <Select
          aria-label="关系分类"
          className="lk-graph-select"
          value={f.category}
          options={v.categoryOptions.map((c) => ({ value: c.key, label: c.label }))}
          onChange={(c: RelationCategory | 'all') => g.setFilter('category', c)}
          data-testid="graph-category"
        />
        <Select aria-label="关系类型" className="lk-graph-select" value={f.type} options={v.typeOptions} onChange={(t: string) => g.setFilter('type', t)} data-testid="graph-type" />
        <Button onClick={() => setManaging(true)}>管理关系类型</Button>
        <Segmented
          value={f.source}
          onChange={(s) => g.setFilter('source', s as typeof f.source)}
          options={[
            { value: 'all', label: '全部来源' },
            { value: 'manual', label: '手动关系' },
            { value: 'reference', label: '字段引用' },
          ]}
        />
        <Segmented
          value={f.noise}
          onChange={(n) => g.setFilter('noise', n as typeof f.noise)}
          options={[
            { value: 'focus', label: '重点' },
            { value: 'balanced', label: '均衡' },
            { value: 'full', label: '完整' },
          ]}
        />
        <Segmented
          value={f.range}
          onChange={(r) => g.setFilter('range', r as typeof f.range)}
          options={[
            { value: 'linked', label: '只看有关联' },
            { value: 'all', label: '包含孤立条目' },
          ]}
        />
        <Segmented
          value={g.mode}
          onChange={(m) => g.setMode(m as GraphMode)}
          options={[
            { value: 'graph', label: '图谱' },
            { value: 'tree', label: '关系树' },
          ]}
        />
        <Button onClick={g.clearFilters}>清空筛选</Button>
        <Button onClick={g.resetLayout}>重置布局</Button>
        <Button onClick={g.refresh}>刷新</Button>
      </div>

      <div className="lk-graph-body">
        <main className="lk-graph-main">
          {v.state === 'noRelations' ? (
            <div className="lk-graph-empty">
              <h3>{v.emptyTitle}</h3>
              <p>{v.emptyText}</p>
            </div>
          ) : v.state === 'noNodes' ? (
            <div className="lk-graph-empty">
              <p>{v.emptyText}</p>
            </div>
          ) : g.mode === 'tree' && v.tree ? (
            <RelationTreeView tree={v.tree} onOpen={openEntry} onCenter={(id) => g.select(id)} />
          ) : (
            <GraphCanvas nodes={v.nodes} edges={v.edges} selectedId={g.selectedId} onSelect={g.select} onPlace={g.place} />
          )}
          <div className="lk-graph-legends">
            <div className="lk-graph-legend" aria-label="模块图例">
              {v.moduleLegend.map((m) => (
                <span key={m.moduleId} className={`lk-legend-item lk-tone-${m.tone}`}>
                  <i />
                  {`${m.name}（${m.count}）`}
                </span>
              ))}
            </div>
            <div className="lk-graph-legend" aria-label="关系分类图例">
              {v.categoryLegend.map((c) => (
                <span key={c.key} className={`lk-legend-item lk-cat-${c.key}`}>
                  <i />
                  {`${c.label}（${c.count}）`}
                </span>
              ))}
            </div>
          </div>
        </main>
        <GraphSidePanel panel={v.panel} onOpen={openEntry} />
      </div>

      <RelationTypeManager
        open={managing}
        worldId={worldId}
        catalog={v.catalog}
        categories={v.categoryOptions}
        onClose={() => setManaging(false)}
        onSaved={g.afterTypesSaved}
      />
    </div>
  );
}
