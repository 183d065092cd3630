// One world in the library, as a card or as a compact row: overview, resume position, delete.
import { Button, Tag, Typography } from 'antd';
import { Link } from 'react-router';
import type { WorldCard as WorldCardData } from './types';

interface Props {
  card: WorldCardData;
  compact: boolean;
  deleting: boolean;
  onDelete: (card: WorldCardData) => void;
}

export function WorldCard({ card, compact, deleting, onDelete }: Props) {
  const { world } = card;
  const deleteButton = (
    <Button size="small" type="text" danger loading={deleting} onClick={() => onDelete(card)}>
      删除
    </Button>
  );
  const badge = card.isSample ? (
    <Tag className="lk-sample-badge" color="gold">
      官方示例
    </Tag>
  ) : null;
  const resume = (
    <Link className="lk-world-resume" to={card.resumeUrl}>
      {`上次停在：${card.locationLabel}`}
    </Link>
  );

  if (compact) {
    return (
      <div className="lk-world-row" data-world-id={world.id}>
        <Link className="lk-world-name" to={card.overviewUrl}>
          {world.name}
        </Link>
        {badge}
        {world.genre && <span className="lk-world-genre">{world.genre}</span>}
        <span className="lk-world-row-spacer" />
        {resume}
        {deleteButton}
      </div>
    );
  }

  return (
    <article className="lk-world-card" data-world-id={world.id}>
      <header className="lk-world-card-head">
        <Link className="lk-world-name" to={card.overviewUrl}>
          {world.name}
        </Link>
        {badge}
      </header>
      {world.genre && <div className="lk-world-genre">{world.genre}</div>}
      <Typography.Paragraph className="lk-world-description" ellipsis={{ rows: 2 }}>
        {world.description || '还没有简介'}
      </Typography.Paragraph>
      {world.tags.length > 0 && (
        <div className="lk-world-tags">
          {world.tags.map((t) => (
            <Tag key={t}>{t}</Tag>
          ))}
        </div>
      )}
      <footer className="lk-world-card-foot">
        <Link to={card.overviewUrl}>进入世界概览</Link>
        {resume}
        <span className="lk-world-row-spacer" />
        {deleteButton}
      </footer>
    </article>
  );
}
