// The timeline's lists: a card for one record, the card list with its window, the compare lines and the
// chronicle chapters, each exactly as the core ordered and labelled them.
import { Button, Tag } from 'antd';
import { Fragment } from 'react';
import type { CompareLine, TimelineCard, TimelineChapter } from './types';

/** Labels joined by " · ", each its own text node so that the fixed ones read in English. */
export function MetaLine({ parts }: { parts: string[] }) {
  const shown = parts.filter(Boolean);
  return (
    <span className="lk-timeline-card-meta">
      {shown.map((part, i) => (
        <span key={i}>
          {i > 0 && <span className="lk-timeline-sep"> · </span>}
          <span>{part}</span>
        </span>
      ))}
    </span>
  );
}

export function RecordCard({ card, onChoose, active }: { card: TimelineCard; onChoose(id: string): void; active?: boolean }) {
  return (
    <button
      type="button"
      className={`lk-timeline-card lk-tone-${card.moduleTone}${active ? ' lk-timeline-active' : ''}`}
      data-testid="timeline-card"
      onClick={() => onChoose(card.id)}
    >
      <span className="lk-timeline-card-range">{card.rangeLabel}</span>
      <span className="lk-timeline-card-title">
        {card.highlighted && <Tag color="red">高亮</Tag>}
        {card.title}
      </span>
      <MetaLine parts={[card.moduleName, card.fieldLabel, card.importanceLabel, card.confidenceLabel]} />
    </button>
  );
}

interface ListProps {
  items: TimelineCard[];
  total: number;
  offset: number;
  limit: number;
  selectedId?: string;
  onChoose(id: string): void;
  onPage(offset: number): void;
}

export function RecordList({ items, total, offset, limit, selectedId, onChoose, onPage }: ListProps) {
  return (
    <div className="lk-timeline-list">
      {items.map((card, i) => (
        <Fragment key={card.id}>
          {/* Undated records form their own group, after the dated ones (before them latest first). */}
          {!card.dated && (i === 0 || items[i - 1].dated) && <h4 className="lk-timeline-group">未定时间</h4>}
          {card.dated && i > 0 && !items[i - 1].dated && <h4 className="lk-timeline-group">已定时间</h4>}
          <RecordCard card={card} active={card.id === selectedId} onChoose={onChoose} />
        </Fragment>
      ))}
      {total > limit && (
        <div className="lk-timeline-pager">
          <Button size="small" disabled={offset === 0} onClick={() => onPage(Math.max(0, offset - limit))}>
            上一页
          </Button>
          <span>{`${offset + 1}–${Math.min(offset + limit, total)} / ${total}`}</span>
          <Button size="small" disabled={offset + limit >= total} onClick={() => onPage(offset + limit)}>
            下一页
          </Button>
        </div>
      )}
    </div>
  );
}

export function CompareLines({ lines, summary, empty, onChoose }: { lines: CompareLine[]; summary: string; empty: string | null; onChoose(id: string): void }) {
  if (empty) return <p className="lk-timeline-muted">{empty}</p>;
  return (
    <div className="lk-timeline-compare">
      <p className="lk-timeline-muted">{summary}</p>
      {lines.map((line) => (
        <section key={line.id} className="lk-timeline-line" style={line.color ? { borderLeftColor: line.color } : undefined}>
          <header>
            <strong>{line.label}</strong>
            <span className="lk-timeline-muted">{line.subtitle}</span>
            <span className="lk-timeline-muted">{`${line.count} 条 · 一级 ${line.primary} · 高亮 ${line.highlighted} · 时期 ${line.ranges}`}</span>
          </header>
          <div className="lk-timeline-line-items">
            {line.items.map((card) => (
              <RecordCard key={card.id} card={card} onChoose={onChoose} />
            ))}
          </div>
        </section>
      ))}
    </div>
  );
}

export function Chronicle({ chapters, summary, onChoose }: { chapters: TimelineChapter[]; summary: string; onChoose(id: string): void }) {
  return (
    <div className="lk-timeline-chronicle">
      <p className="lk-timeline-muted">{summary}</p>
      {chapters.map((c) => (
        <section key={c.id} className="lk-timeline-chapter" style={c.color ? { borderLeftColor: c.color } : undefined}>
          <h3>{c.title}</h3>
          {c.subtitle && <p className="lk-timeline-muted">{c.subtitle}</p>}
          {c.description && <p>{c.description}</p>}
          {c.items.map((card) => (
            <RecordCard key={card.id} card={card} onChoose={onChoose} />
          ))}
          {c.count > c.items.length && <p className="lk-timeline-muted">{`还有 ${c.count - c.items.length} 条记录（导出编年史可查看全部）`}</p>}
        </section>
      ))}
    </div>
  );
}
