// The drawer "时间片详情": the chosen record with its badges, summary and the records before, after,
// in the same year and overlapping it, as the core found them.
import { Button, Drawer, Space, Tag } from 'antd';
import { useNavigate } from 'react-router';
import { MetaLine } from './TimelineCards';
import type { TimelineCard, TimelineDrawer as Detail } from './types';

interface Props {
  worldId: string;
  open: boolean;
  detail: Detail | null;
  onClose(): void;
  onChoose(id: string): void;
}

function Neighbour({ label, cards, onChoose }: { label: string; cards: TimelineCard[]; onChoose(id: string): void }) {
  if (cards.length === 0) return null;
  return (
    <div className="lk-timeline-neighbours">
      <span className="lk-timeline-label">{label}</span>
      {cards.map((c) => (
        <Button key={c.id} size="small" type="link" onClick={() => onChoose(c.id)}>
          {`${c.title}（${c.rangeLabel}）`}
        </Button>
      ))}
    </div>
  );
}

export function TimelineDrawer({ worldId, open, detail, onClose, onChoose }: Props) {
  const navigate = useNavigate();
  return (
    <Drawer title="时间片详情" open={open && detail !== null} onClose={onClose} width={420} mask={false}>
      {detail && (
        <div className="lk-timeline-detail" data-testid="timeline-detail">
          <h2>{detail.title}</h2>
          <p className="lk-timeline-detail-range">{detail.rangeLabel}</p>
          <p className="lk-timeline-muted">
            <MetaLine parts={[detail.moduleName, detail.fieldLabel, detail.importanceLabel]} />
          </p>
          <Space wrap>
            {detail.highlighted && <Tag color="red">高亮</Tag>}
            <Tag>{detail.badge}</Tag>
            {detail.confidenceLabel && <Tag color="orange">{detail.confidenceLabel}</Tag>}
          </Space>
          <p>{detail.summary.trim() ? detail.summary : '这个条目还没有摘要。可以打开条目补充它在世界历史中的意义。'}</p>
          <Space>
            {detail.entryId && (
              <Button type="primary" onClick={() => navigate(`/world/${encodeURIComponent(worldId)}/entries/${encodeURIComponent(detail.entryId ?? '')}`)}>
                打开条目
              </Button>
            )}
            <Button onClick={onClose}>关闭</Button>
          </Space>
          <h3>前后关系</h3>
          <Neighbour label="前一个" cards={detail.neighbours.previous ? [detail.neighbours.previous] : []} onChoose={onChoose} />
          <Neighbour label="后一个" cards={detail.neighbours.next ? [detail.neighbours.next] : []} onChoose={onChoose} />
          <Neighbour label="同年事件" cards={detail.neighbours.sameYear} onChoose={onChoose} />
          <Neighbour label="重叠时期" cards={detail.neighbours.overlapping} onChoose={onChoose} />
        </div>
      )}
    </Drawer>
  );
}
