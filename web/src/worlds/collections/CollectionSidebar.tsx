// The setting packs sidebar: the core's folder rows, indented by level, each with its direct and total
// entry counts, a collapse toggle for folders with child folders, and the selected folder marked.
import type { CollectionRow } from './types';

export function CollectionSidebar({
  rows,
  selectedId,
  onSelect,
  onToggle,
}: {
  rows: CollectionRow[];
  selectedId: string | null;
  onSelect: (row: CollectionRow) => void;
  onToggle: (row: CollectionRow) => void;
}) {
  return (
    <ul className="lk-packs-tree" aria-label="设定包目录">
      {rows.map((row) => (
        <li key={row.id} style={{ paddingLeft: row.indent }}>
          {row.hasChildren ? (
            <button
              type="button"
              className="lk-pack-toggle"
              aria-label={row.collapsed ? '展开' : '收起'}
              aria-expanded={!row.collapsed}
              onClick={() => onToggle(row)}
            >
              {row.collapsed ? '▸' : '▾'}
            </button>
          ) : (
            <span className="lk-pack-toggle" aria-hidden />
          )}
          <button
            type="button"
            className={row.id === selectedId ? 'lk-pack-row lk-pack-row-active' : 'lk-pack-row'}
            onClick={() => onSelect(row)}
          >
            <span className="lk-pack-title">{row.title}</span>
            <span className="lk-muted lk-pack-counts">{`${row.directCount} / ${row.totalCount}`}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
