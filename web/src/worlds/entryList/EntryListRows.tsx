// The displayed entries as cards or compact rows, virtualised against the page's scroll: only the
// rows on screen (and a few around them) exist in the document, and only their data is asked for.
// Arrow keys move between entries, Enter opens one, Space selects it in batch mode, Alt+arrows move
// it in custom order, F marks it as a favourite.
import { useWindowVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { cardColumns } from './entryListFormat';
import { EntryListItem, EntryListPlaceholder, type ItemActions } from './EntryListItem';
import type { EntryListRow } from './types';

export interface EntryListRowsProps {
  total: number;
  rows: ReadonlyMap<number, EntryListRow>;
  compact: boolean;
  showMoves: boolean;
  moving: string | undefined;
  batch: boolean;
  selected: ReadonlySet<string>;
  actions: ItemActions;
  /** Asks for the data of the entries from `first` to `last` (display positions). */
  onRange(first: number, last: number): void;
}

function useWidth(ref: React.RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const node = ref.current;
    if (!node) return;
    setWidth(node.clientWidth);
    const observer = new ResizeObserver(() => setWidth(node.clientWidth));
    observer.observe(node);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

export function EntryListRows(props: EntryListRowsProps) {
  const { total, rows, compact, onRange } = props;
  const listRef = useRef<HTMLDivElement>(null);
  const width = useWidth(listRef);
  const columns = compact ? 1 : cardColumns(width);
  const lineCount = Math.ceil(total / columns);
  const [margin, setMargin] = useState(0);
  useLayoutEffect(() => {
    setMargin(listRef.current ? listRef.current.getBoundingClientRect().top + window.scrollY : 0);
  });

  const virtualizer = useWindowVirtualizer({
    count: lineCount,
    estimateSize: () => (compact ? 64 : 196),
    overscan: 4,
    scrollMargin: margin,
    gap: compact ? 6 : 16,
  });
  const lines = virtualizer.getVirtualItems();
  const first = lines.length ? lines[0].index * columns : 0;
  const last = lines.length ? Math.min(total - 1, (lines[lines.length - 1].index + 1) * columns - 1) : -1;
  // Asked again whenever the rows change too: a reload under the same window drops rows it did not refetch.
  useEffect(() => {
    if (last >= first) onRange(first, last);
  }, [first, last, onRange, total, rows]);

  // The entry to focus once it is on screen with its data: far jumps first scroll and fetch.
  const wantFocus = useRef<number | undefined>(undefined);
  useEffect(() => {
    const position = wantFocus.current;
    if (position === undefined) return;
    const node = listRef.current?.querySelector<HTMLElement>(`article[data-position="${position}"]`);
    if (!node) return;
    wantFocus.current = undefined;
    node.focus();
  });
  const focusPosition = (position: number) => {
    if (position < 0 || position >= total) return;
    wantFocus.current = position;
    const node = listRef.current?.querySelector<HTMLElement>(`article[data-position="${position}"]`);
    if (node) {
      wantFocus.current = undefined;
      node.focus();
    }
    virtualizer.scrollToIndex(Math.floor(position / columns), { align: 'auto' });
  };

  const onKeyDown = (event: KeyboardEvent<HTMLElement>, row: EntryListRow) => {
    if (event.target !== event.currentTarget) return;
    const step = event.key === 'ArrowDown' ? columns : event.key === 'ArrowUp' ? -columns : event.key === 'ArrowRight' ? 1 : event.key === 'ArrowLeft' ? -1 : 0;
    if (event.altKey && props.showMoves && (event.key === 'ArrowUp' || event.key === 'ArrowDown')) {
      event.preventDefault();
      const up = event.key === 'ArrowUp';
      // The focus follows the entry to its new place.
      void props.actions.move(row, up ? 'up' : 'down').then(() => focusPosition(row.position + (up ? -1 : 1)));
      return;
    }
    if (step !== 0) {
      event.preventDefault();
      focusPosition(row.position + step);
    } else if (event.key === 'Home' || event.key === 'End') {
      event.preventDefault();
      focusPosition(event.key === 'Home' ? 0 : total - 1);
    } else if (event.key === 'Enter') {
      event.preventDefault();
      props.actions.open(row);
    } else if (event.key === 'f' && !event.ctrlKey && !event.metaKey && !event.altKey) {
      event.preventDefault();
      props.actions.favorite(row);
    } else if (event.key === ' ' && props.batch) {
      event.preventDefault();
      props.actions.toggle(row);
    }
  };

  return (
    <div
      ref={listRef}
      className={compact ? 'lk-entry-lines lk-compact' : 'lk-entry-lines'}
      role="list"
      aria-label="设定列表"
      style={{ height: virtualizer.getTotalSize(), position: 'relative' }}
    >
      {lines.map((line) => (
        <div
          key={line.key}
          data-index={line.index}
          ref={virtualizer.measureElement}
          className="lk-entry-line"
          style={{
            position: 'absolute',
            top: 0,
            left: 0,
            width: '100%',
            transform: `translateY(${line.start - virtualizer.options.scrollMargin}px)`,
            gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))`,
          }}
        >
          {Array.from({ length: columns }, (_, c) => line.index * columns + c)
            .filter((position) => position < total)
            .map((position) => {
              const row = rows.get(position);
              return (
                <div key={position} role="listitem" aria-posinset={position + 1} aria-setsize={total}>
                  {row ? (
                    <EntryListItem
                      row={row}
                      compact={compact}
                      total={total}
                      showMoves={props.showMoves}
                      moving={props.moving}
                      batch={props.batch}
                      selected={props.selected.has(row.id)}
                      actions={props.actions}
                      onKeyDown={onKeyDown}
                    />
                  ) : (
                    <EntryListPlaceholder compact={compact} position={position} />
                  )}
                </div>
              );
            })}
        </div>
      ))}
    </div>
  );
}
