// The relations at one node, read from it and grouped by category: the side panel's list and the
// relation tree's branches.
import { Button, Tag } from 'antd';
import type { GraphReadingGroup } from './relationGraphTypes';

interface Props {
  groups: GraphReadingGroup[];
  onOpen(entryId: string): void;
  onCenter?(entryId: string): void;
}

export function GraphReadings({ groups, onOpen, onCenter }: Props) {
  return (
    <div className="lk-graph-readings">
      {groups.map((g) => (
        <section key={g.category} className={`lk-graph-group lk-cat-${g.category}`}>
          <header>
            <strong>{g.label}</strong>
            <span className="lk-muted">{g.countText}</span>
          </header>
          {g.items.map((item) => (
            <article key={item.relationId} className="lk-graph-reading" data-relation={item.relationId}>
              <div className="lk-graph-reading-head">
                <Tag color={item.direction === 'outgoing' ? 'blue' : 'orange'}>{item.badge}</Tag>
                <strong>{item.otherTitle}</strong>
              </div>
              <p className="lk-graph-sentence">{item.semanticSentence}</p>
              <p className="lk-muted">{item.directionLine}</p>
              {item.reverseNote && <p className="lk-muted">{item.reverseNote}</p>}
              {item.typeLine && <p className="lk-muted">{item.typeLine}</p>}
              {item.termSummary && <p className="lk-muted">{item.termSummary}</p>}
              {item.note && <p className="lk-graph-note">{item.note}</p>}
              <div className="lk-graph-reading-actions">
                <Button size="small" onClick={() => onOpen(item.otherId)}>
                  打开
                </Button>
                {onCenter && (
                  <Button size="small" onClick={() => onCenter(item.otherId)}>
                    设为中心
                  </Button>
                )}
              </div>
            </article>
          ))}
        </section>
      ))}
    </div>
  );
}
