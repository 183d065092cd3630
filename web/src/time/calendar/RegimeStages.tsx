// The calendar's regimes in the order they took effect: which one is in force, which were retired by a
// reform and where each stands on the day axis, with the reform's entry when one started it.
import { Tag } from 'antd';
import { Link } from 'react-router';
import type { CalendarRegime } from '../../store/records';
import { regimeSpan } from './calendarEditing';

export function RegimeStages({ worldId, regimes, editingId }: { worldId: string; regimes: CalendarRegime[]; editingId: string }) {
  return (
    <section className="lk-calendar-section" aria-labelledby="lk-cal-stages">
      <h2 id="lk-cal-stages">制度阶段</h2>
      <p className="lk-calendar-hint">改制按连续衔接处理：旧制度在新制度生效日的前一天结束，新制度从生效日开始。</p>
      {regimes.length === 0 ? (
        <p className="lk-calendar-hint">还没有保存过历法制度。</p>
      ) : (
        <ol className="lk-calendar-stages">
          {regimes.map((r) => (
            <li key={r.id} className="lk-calendar-stage" data-status={r.status}>
              <div className="lk-calendar-stage-head">
                <strong>{r.name}</strong>
                {r.status === 'active' ? <Tag color="green">生效中</Tag> : <Tag>已废止</Tag>}
                {r.id === editingId && <Tag color="gold">正在编辑</Tag>}
              </div>
              <span className="lk-calendar-hint">{regimeSpan(r)}</span>
              <span className="lk-calendar-hint">{`${r.months.length} 个月 · 生效年份 ${r.reformYear ?? 0}`}</span>
              {r.reformEventId && (
                <Link to={`/world/${encodeURIComponent(worldId)}/entries/${encodeURIComponent(r.reformEventId)}`}>
                  查看改制记录
                </Link>
              )}
            </li>
          ))}
        </ol>
      )}
    </section>
  );
}
