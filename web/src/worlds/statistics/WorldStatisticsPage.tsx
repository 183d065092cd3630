// The world statistics page "/world/{id}/statistics": the core's report of the world's structure as
// four cards, three charts and two lists. It asks for a new report when it opens, on the coalesced
// entry, module and world changes of its world (feature switches change what is visible), and on
// "重新统计"; a failed request keeps the last report on screen.
import { Button } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { statistics } from '../../api';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import { StatisticsChart } from './StatisticsChart';
import { statisticsCards } from './statisticsCards';
import { statisticsCharts } from './statisticsCharts';
import type { StatisticsReport } from './types';
import './statistics.css';

const CHANGE_KINDS = ['entry', 'module', 'world'] as const;

export function WorldStatisticsPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const [report, setReport] = useState<StatisticsReport>();
  const [loading, setLoading] = useState(false);
  const [failed, setFailed] = useState(false);
  const request = useRef(0);
  const base = `/world/${encodeURIComponent(worldId)}`;

  const refresh = useCallback(async () => {
    const mine = ++request.current;
    setLoading(true);
    try {
      const next = await statistics.report({ worldId });
      if (mine !== request.current) return;
      setReport(next);
      setFailed(false);
    } catch (error) {
      console.error('[WorldStatistics] refresh failed:', error);
      if (mine === request.current) setFailed(true);
    } finally {
      if (mine === request.current) setLoading(false);
    }
  }, [worldId]);

  useEffect(() => {
    setReport(undefined);
    setFailed(false);
    void refresh();
    return subscribeCoalesced({ worldId: () => worldId, kinds: CHANGE_KINDS, onReload: () => void refresh() });
  }, [worldId, refresh]);

  const charts = useMemo(() => (report ? statisticsCharts(report) : []), [report]);
  const cards = report ? statisticsCards(report.summary) : [];

  return (
    <div className="lk-statistics">
      <section className="lk-statistics-head">
        <div>
          <h1>世界观统计</h1>
          <p className="lk-muted">
            这里仅基于当前浏览器内的世界观数据生成可视化，不上传、不评分、不替用户判断作品质量；它只帮助你发现资料分布、关系密度和时间线结构。
          </p>
        </div>
        <div className="lk-statistics-actions">
          <Button type="primary" loading={loading && report !== undefined} onClick={() => void refresh()}>
            重新统计
          </Button>
          <Button onClick={() => navigate(base)}>返回世界首页</Button>
        </div>
      </section>

      {failed && (
        <p className="lk-statistics-error" role="alert">
          统计数据生成失败，可以返回世界首页后重试。
        </p>
      )}
      {!report && loading && <p className="lk-statistics-loading">正在生成世界观统计……</p>}

      {report && (
        <>
          <section className="lk-stat-grid lk-statistics-cards">
            {cards.map((c) => (
              <div key={c.key} className="lk-stat-card" data-stat={c.key}>
                <span className="lk-stat-label">{c.label}</span>
                <strong className="lk-stat-value">{c.value}</strong>
                <span className="lk-stat-hint">{c.hint}</span>
              </div>
            ))}
          </section>

          <section className="lk-statistics-charts">
            {charts.map((c) => (
              <article key={c.key} className="lk-statistics-panel" data-chart={c.key}>
                <header>
                  <h2>{c.title}</h2>
                  <p className="lk-muted">{c.subtitle}</p>
                </header>
                {c.option ? (
                  <StatisticsChart option={c.option} label={c.title} />
                ) : (
                  <p className="lk-statistics-empty">{c.emptyText}</p>
                )}
              </article>
            ))}
          </section>

          <section className="lk-statistics-lists">
            <article className="lk-statistics-panel" data-list="connected">
              <header>
                <h2>核心连接条目</h2>
                <p className="lk-muted">关联最多的条目通常是当前世界的关键角色、势力或地点。</p>
              </header>
              {report.topConnectedEntries.length === 0 ? (
                <p className="lk-statistics-empty">还没有形成连接网络。可以先建立两三个关键关系。</p>
              ) : (
                <ol className="lk-statistics-connected">
                  {report.topConnectedEntries.map((e, i) => (
                    <li key={e.entryId}>
                      <button
                        type="button"
                        className="lk-statistics-row"
                        onClick={() => navigate(`${base}/entries/${encodeURIComponent(e.entryId)}`)}
                      >
                        <span className="lk-statistics-rank">{String(i + 1)}</span>
                        <span className="lk-statistics-row-text">
                          <strong>{e.title}</strong>
                          <span className="lk-muted">{`${e.moduleName} · 入 ${e.incoming} / 出 ${e.outgoing}`}</span>
                        </span>
                        <span className="lk-statistics-degree">{String(e.degree)}</span>
                      </button>
                    </li>
                  ))}
                </ol>
              )}
            </article>

            <article className="lk-statistics-panel" data-list="suggestions">
              <header>
                <h2>整理建议</h2>
                <p className="lk-muted">这些提示只基于结构缺口生成，不代表作品质量高低。</p>
              </header>
              {report.suggestions.length === 0 ? (
                <p className="lk-statistics-empty">
                  当前结构比较完整。可以继续扩展新条目，或进入角色生态沙盒验证资料能否产生反馈。
                </p>
              ) : (
                <ul className="lk-statistics-suggestions">
                  {report.suggestions.map((s) => (
                    <li key={s.key} className="lk-statistics-suggestion" data-key={s.key} data-severity={s.severity}>
                      <strong>{s.title}</strong>
                      <span>{s.desc}</span>
                    </li>
                  ))}
                </ul>
              )}
            </article>
          </section>
        </>
      )}
    </div>
  );
}
