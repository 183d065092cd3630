// The consistency check page "/world/{worldId}/consistency": scope cards, the run button, the report's
// counters, severity filters and the issue list with "定位" and confirm or restore. The core runs the
// rules, sorts, counts and stores the report; the page keeps the last result until the world changes.
import { Button, Segmented, Switch, Tag } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { consistency } from '../api';
import {
  ADVANCED_SCOPES,
  BASIC_SCOPES,
  CATEGORY_LABEL,
  INITIAL_SCOPES,
  SCOPE_ORDER,
  SEVERITY_LABEL,
  filterIssues,
  formatReportTime,
  locatePath,
  toggleScope,
  type IssueFilter,
  type ScopeCard,
} from './consistencyView';
import { ConsistencyGuide } from './ConsistencyGuide';
import type { ConsistencyIssue, ConsistencyResult, ConsistencyScope } from './types';
import './consistency.css';

const SEVERITY_COLOUR: Record<string, string> = { error: 'red', warning: 'orange', suggestion: 'blue' };

export function ConsistencyCheckPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const [scopes, setScopes] = useState<ConsistencyScope[]>([...INITIAL_SCOPES]);
  const [advancedOpen, setAdvancedOpen] = useState(false);
  const [result, setResult] = useState<ConsistencyResult>();
  const [filter, setFilter] = useState<IssueFilter>('all');
  const [running, setRunning] = useState(false);
  const [failed, setFailed] = useState(false);
  const [actionError, setActionError] = useState('');
  const busy = useRef(false);

  useEffect(() => {
    setResult(undefined);
    setFailed(false);
    setActionError('');
  }, [worldId]);

  const runCheck = useCallback(
    async (chosen: readonly ConsistencyScope[]) => {
      if (!worldId || busy.current || chosen.length === 0) return;
      busy.current = true;
      setRunning(true);
      try {
        const ordered = SCOPE_ORDER.filter((s) => chosen.includes(s));
        setResult(await consistency.run({ worldId, scopes: ordered }));
        setFailed(false);
      } catch (error) {
        console.error('[ConsistencyCheck] run failed:', error);
        setFailed(true);
      } finally {
        busy.current = false;
        setRunning(false);
      }
    },
    [worldId],
  );

  const confirmIssue = useCallback(
    async (issue: ConsistencyIssue) => {
      setActionError('');
      try {
        if (issue.ignored) await consistency.unignoreIssue({ worldId, issue: { signature: issue.signature } });
        else await consistency.ignoreIssue({ worldId, issue: { signature: issue.signature, ruleId: issue.ruleId } });
      } catch (error) {
        console.error('[ConsistencyCheck] confirm failed:', error);
        setActionError(issue.ignored ? '取消忽略失败，请刷新页面后重试。' : '标记已确认失败，请刷新页面后重试。');
        return;
      }
      await runCheck(scopes);
    },
    [worldId, scopes, runCheck],
  );

  if (!worldId) {
    return (
      <div className="lk-consistency">
        <p className="lk-consistency-error" role="alert">
          当前页面没有读取到世界 ID，无法执行设定检查。请从世界首页重新进入设定检查。
        </p>
      </div>
    );
  }

  const scopeCard = (card: ScopeCard) => (
    <div key={card.scope} className="lk-consistency-scope" data-scope={card.scope}>
      <span className="lk-consistency-scope-head">
        <strong>{card.label}</strong>
        <Switch
          size="small"
          checked={scopes.includes(card.scope)}
          onChange={() => setScopes((s) => toggleScope(s, card.scope))}
          aria-label={card.label}
        />
      </span>
      <span className="lk-muted">{card.description}</span>
    </div>
  );

  const shown = result ? filterIssues(result, filter) : [];
  const report = result?.report;

  return (
    <div className="lk-consistency">
      <section className="lk-consistency-head">
        <div>
          <h1>设定一致性检查</h1>
          <p className="lk-muted">检查当前世界的断链引用、时间冲突、重复条目和缺失信息。结果只作为提示，确认无误的问题可以标记忽略。</p>
        </div>
        <Button type="primary" disabled={scopes.length === 0 || running} loading={running} onClick={() => void runCheck(scopes)}>
          开始基础检查
        </Button>
      </section>

      <section className="lk-consistency-scopes">
        <header>
          <h2>基础检查范围</h2>
          <p className="lk-muted">适合日常自查和发布前快速检查。</p>
        </header>
        <div className="lk-consistency-scope-grid">{BASIC_SCOPES.map(scopeCard)}</div>
        <header className="lk-consistency-advanced-head">
          <button type="button" className="lk-consistency-toggle" aria-expanded={advancedOpen} onClick={() => setAdvancedOpen((o) => !o)}>
            <h2>自定义高级检查范围</h2>
          </button>
          <p className="lk-muted">不确定可以不展开。适合模板调试、百科测试或旧数据整理。</p>
        </header>
        {advancedOpen && <div className="lk-consistency-scope-grid">{ADVANCED_SCOPES.map(scopeCard)}</div>}
      </section>

      {failed && (
        <section className="lk-consistency-failure" role="alert">
          <strong>检查执行失败</strong>
          <p>检查没有成功执行。请刷新页面后重试；如果仍然失败，通常是本地 IndexedDB 结构未升级或旧数据字段不完整导致。</p>
          <Button onClick={() => void runCheck(scopes)}>重新检查</Button>
        </section>
      )}

      {!result && !failed && (
        <section className="lk-consistency-empty">
          <strong>尚未生成检查报告</strong>
          <p className="lk-muted">选择检查范围后点击“开始检查”，系统会基于已有世界观结构数据生成问题报告。</p>
        </section>
      )}

      {result && report && (
        <>
          <section className="lk-stat-grid lk-consistency-counters">
            {[
              ['error', '严重问题', report.errorCount, '断链、时间冲突、失效引用'],
              ['warning', '警告问题', report.warningCount, '填写项缺失、重复关系、结构异常'],
              ['suggestion', '建议优化', report.suggestionCount, '简介缺失、未上图、疑似重复'],
              ['ignored', '已确认忽略', report.ignoredCount, '不会计入当前活跃问题'],
            ].map(([key, label, value, hint]) => (
              <div key={key} className="lk-stat-card" data-counter={key}>
                <span className="lk-stat-label">{label}</span>
                <strong className="lk-stat-value">{value}</strong>
                <span className="lk-stat-hint">{hint}</span>
              </div>
            ))}
          </section>
          <p className="lk-consistency-last">{` 最近检查：${formatReportTime(report.createdAt)}，当前活跃问题 ${result.activeIssues.length} 个。 `}</p>
          <Segmented<IssueFilter>
            value={filter}
            onChange={setFilter}
            options={[
              { value: 'all', label: '全部' },
              { value: 'error', label: '严重' },
              { value: 'warning', label: '警告' },
              { value: 'suggestion', label: '建议' },
              { value: 'ignored', label: `已忽略 ${result.ignoredIssues.length}` },
            ]}
          />
          {actionError && (
            <p className="lk-consistency-error" role="alert">
              {actionError}
            </p>
          )}
          {shown.length === 0 ? (
            <section className="lk-consistency-empty">
              <strong>暂未发现需要处理的问题</strong>
              <p className="lk-muted">当前筛选范围内没有活跃问题。你可以切换筛选，或调整检查范围后重新检查。</p>
            </section>
          ) : (
            <ol className="lk-consistency-issues">
              {shown.map((issue) => (
                <li key={issue.id} className="lk-consistency-issue" data-rule={issue.ruleId} data-severity={issue.severity}>
                  <div className="lk-consistency-issue-tags">
                    <Tag color={SEVERITY_COLOUR[issue.severity]}>{SEVERITY_LABEL[issue.severity]}</Tag>
                    <Tag>{CATEGORY_LABEL[issue.category] ?? issue.category}</Tag>
                    <code className="lk-consistency-rule">{issue.ruleId}</code>
                    {issue.ignored && <Tag color="green">已确认</Tag>}
                  </div>
                  <strong className="lk-consistency-issue-title">{issue.title}</strong>
                  <p>{issue.description}</p>
                  <p className="lk-muted">{`建议：${issue.suggestion}`}</p>
                  <div className="lk-consistency-issue-actions">
                    <Button size="small" onClick={() => navigate(locatePath(worldId, issue))}>
                      定位
                    </Button>
                    <Button size="small" onClick={() => void confirmIssue(issue)}>
                      {issue.ignored ? '取消忽略' : '标记已确认'}
                    </Button>
                  </div>
                </li>
              ))}
            </ol>
          )}
        </>
      )}

      <ConsistencyGuide />
    </div>
  );
}
