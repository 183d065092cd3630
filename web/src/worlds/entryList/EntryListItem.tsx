// One displayed entry of the list, as a card or as a compact row: module, update time, title, role,
// summary, tags, the manual order buttons in custom sorting, the batch checkbox, and "打开".
import { Button, Checkbox, Tag } from 'antd';
import type { KeyboardEvent } from 'react';
import { formatUpdateTime } from './entryListFormat';
import type { EntryListRow } from './types';

export type MoveDirection = 'up' | 'down' | 'top' | 'bottom';

export interface ItemActions {
  open(row: EntryListRow): void;
  /** Resolves once the list shows the new order. */
  move(row: EntryListRow, direction: MoveDirection): Promise<void>;
  toggle(row: EntryListRow): void;
  /** Lists the entries that carry the tag. */
  tag(tag: string): void;
  /** Marks the entry as a favourite, or no longer. */
  favorite(row: EntryListRow): void;
}

export interface ItemProps {
  row: EntryListRow;
  compact: boolean;
  total: number;
  showMoves: boolean;
  moving: string | undefined;
  batch: boolean;
  selected: boolean;
  actions: ItemActions;
  onKeyDown(event: KeyboardEvent<HTMLElement>, row: EntryListRow): void;
}

function MoveButtons({ row, total, moving, actions }: Pick<ItemProps, 'row' | 'total' | 'moving' | 'actions'>) {
  const first = row.position === 0;
  const last = row.position >= total - 1;
  const busy = moving === row.id;
  const button = (direction: MoveDirection, label: string, off: boolean) => (
    <Button size="small" disabled={off || busy} onClick={() => void actions.move(row, direction)}>
      {label}
    </Button>
  );
  return (
    <span className="lk-entry-moves">
      {button('top', '置顶', first)}
      {button('up', '上移', first)}
      {button('down', '下移', last)}
      {button('bottom', '置底', last)}
    </span>
  );
}

export function EntryListItem(props: ItemProps) {
  const { row, compact, batch, selected, actions } = props;
  const role = row.roleLabel ? (
    <span className="lk-entry-role">
      {row.roleLabel}
      {row.highlighted && <Tag color="gold">{compact ? '高亮角色' : '高亮'}</Tag>}
    </span>
  ) : null;
  const tags = (
    <span className="lk-entry-tags">
      {row.tags.map((t) => (
        <button key={t} type="button" className="lk-entry-tag" tabIndex={-1} onClick={() => actions.tag(t)}>
          {t}
        </button>
      ))}
      <span className="lk-muted">{`${row.tags.length} 个标签`}</span>
    </span>
  );
  return (
    <article
      className={compact ? 'lk-entry-row' : 'lk-entry-card'}
      data-tone={row.tone}
      data-position={row.position}
      data-entry-id={row.id}
      aria-selected={batch ? selected : undefined}
      tabIndex={0}
      onKeyDown={(e) => props.onKeyDown(e, row)}
    >
      <header className="lk-entry-head">
        {batch && (
          <Checkbox checked={selected} onChange={() => actions.toggle(row)} tabIndex={-1}>
            选择
          </Checkbox>
        )}
        <span className="lk-entry-module">{row.moduleName}</span>
        <button
          type="button"
          className="lk-entry-star"
          tabIndex={-1}
          aria-pressed={row.isFavorite}
          title={row.isFavorite ? '取消收藏' : '收藏'}
          aria-label={row.isFavorite ? '取消收藏' : '收藏'}
          onClick={() => actions.favorite(row)}
        >
          {row.isFavorite ? '★' : '☆'}
        </button>
        {!compact && <time className="lk-muted">{formatUpdateTime(row.updatedAt)}</time>}
      </header>
      <h3 className="lk-entry-title">{row.title || '未命名设定'}</h3>
      {role}
      <p className="lk-entry-summary">{row.summary || '暂无简介'}</p>
      {tags}
      {compact && <time className="lk-muted">{formatUpdateTime(row.updatedAt)}</time>}
      <footer className="lk-entry-actions">
        {props.showMoves && <MoveButtons {...props} />}
        <Button size="small" type="link" onClick={() => actions.open(row)}>
          打开
        </Button>
      </footer>
    </article>
  );
}

/** A row whose data is still on its way: the same space, so the scroll position does not jump. */
export function EntryListPlaceholder({ compact, position }: { compact: boolean; position: number }) {
  return <div className={`${compact ? 'lk-entry-row' : 'lk-entry-card'} lk-entry-pending`} data-position={position} aria-busy />;
}
