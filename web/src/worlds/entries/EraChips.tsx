// The world's eras as toggle chips in the basic section; a chip on means the entry belongs to the era.
import { Tag } from 'antd';
import type { Era } from '../../store/records';
import { eraColor, eraSpan } from './eraChips';

interface Props {
  eras: Era[];
  chosen: string[];
  onToggle: (eraId: string) => void;
}

export function EraChips({ eras, chosen, onToggle }: Props) {
  if (eras.length === 0) return null;
  return (
    <div className="lk-entry-label">
      <span>所属时代</span>
      <div className="lk-era-chips">
        {eras.map((era) => {
          const on = chosen.includes(era.id);
          const color = eraColor(era);
          return (
            <Tag.CheckableTag
              key={era.id}
              checked={on}
              className="lk-era-chip"
              style={on ? { background: color, borderColor: color } : { borderColor: color }}
              onChange={() => onToggle(era.id)}
            >
              <span className="lk-era-dot" style={{ background: color }} />
              <span>{era.name || '未命名时代'}</span>
              <span className="lk-era-span">{eraSpan(era)}</span>
            </Tag.CheckableTag>
          );
        })}
      </div>
    </div>
  );
}
