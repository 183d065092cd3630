// The world overview "/world/{id}": header, the four stat cards, the resume card, the next step the
// core recommends and the module snapshot; it follows the workspace store's reloads.
import { Button, Card, Space, Tag } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { workspace } from '../api';
import { earlyAnswers, earlyKeys } from '../api/earlyAnswers';
import { SampleCopyButton } from '../exchange/SampleCopyButton';
import { useCreateEntryFlow } from './createEntryFlow';
import type { DashboardView } from './types';
import { useWorkspaceState } from './workspaceView';

export function WorldDashboard() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const flow = useCreateEntryFlow();
  const state = useWorkspaceState();
  const [view, setView] = useState<DashboardView>();
  const ready = state.worldId === worldId && state.world !== undefined;
  // Asked at once, beside the store's own load; the load finishing then brings nothing new (a change
  // meanwhile comes as an event and a later revision), so only later revisions ask again.
  const revision = ready ? state.revision : -1;
  const askedWhileLoading = useRef(false);
  // Only the latest question's answer is shown; the one asked while loading stays wanted past the skip.
  const latest = useRef(0);

  useEffect(() => {
    if (askedWhileLoading.current && revision !== -1) {
      askedWhileLoading.current = false;
      return;
    }
    askedWhileLoading.current = revision === -1;
    const ask = ++latest.current;
    (earlyAnswers.take<DashboardView>(earlyKeys.dashboardView(worldId)) ?? workspace.dashboardView({ worldId }))
      .then((v) => {
        if (ask === latest.current) setView(v);
      })
      .catch((error: unknown) => console.error('[WorldDashboard] load failed:', error));
  }, [worldId, revision]);

  if (!view || view.worldId !== worldId) return null;
  const base = `/world/${encodeURIComponent(worldId)}`;
  const next = view.recommendation;
  return (
    <div className="lk-dashboard">
      <section className="lk-dashboard-head">
        <div>
          <h1>
            {view.worldName}
            {view.isSample && (
              <Tag className="lk-sample-badge" color="gold">
                官方示例
              </Tag>
            )}
          </h1>
          <p className="lk-dashboard-summary">{view.header}</p>
        </div>
        <Space>
          {view.isSample && <SampleCopyButton worldId={worldId} />}
          <Button type="primary" onClick={() => flow.open(worldId)}>
            新建设定
          </Button>
        </Space>
      </section>

      <section className="lk-stat-grid">
        {view.stats.map((s) => (
          <div key={s.key} className="lk-stat-card" data-stat={s.key}>
            <span className="lk-stat-label">{s.label}</span>
            <strong className="lk-stat-value">{String(s.value)}</strong>
            <span className="lk-stat-hint">{s.hint}</span>
          </div>
        ))}
      </section>

      <section className="lk-dashboard-cards">
        {view.resume && (
          <Card className="lk-resume-card" title="继续上次位置">
            <p>{`上次停在：${view.resume.label}`}</p>
            <Button onClick={() => navigate(view.resume!.url)}>继续上次位置</Button>
          </Card>
        )}
        <Card className="lk-next-card" title="下一步建议">
          <h3>{next.title}</h3>
          {next.description && <p>{next.description}</p>}
          <Button type="primary" onClick={() => navigate(next.to)}>
            {next.actionLabel}
          </Button>
        </Card>
      </section>

      {view.snapshot.length > 0 && (
        <section className="lk-snapshot">
          <h2>分类速览</h2>
          <div className="lk-snapshot-grid">
            {view.snapshot.map((m) => (
              <div key={m.moduleId} className="lk-snapshot-module" data-tone={m.tone}>
                <header>
                  <strong>{m.name}</strong>
                  <span className="lk-muted">{`${m.entryCount} 项`}</span>
                </header>
                {m.entries.map((e) => (
                  <Link key={e.id} className="lk-snapshot-entry" to={`${base}/entries/${encodeURIComponent(e.id)}`}>
                    <strong>{e.title || '未命名设定'}</strong>
                    <span>{e.summary}</span>
                    <span className="lk-snapshot-meta">
                      {e.tags.map((t) => (
                        <Tag key={t}>{t}</Tag>
                      ))}
                      <span className="lk-muted">{`${e.relationCount} 条关系`}</span>
                    </span>
                  </Link>
                ))}
              </div>
            ))}
          </div>
        </section>
      )}
    </div>
  );
}
