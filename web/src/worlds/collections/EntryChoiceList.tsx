// A list of entries offered by the core (chooser or add list), each with its module and summary and
// one action button.
import { Button } from 'antd';
import type { CollectionEntryChoice } from './types';

export function EntryChoiceList({
  items,
  actionLabel,
  selectedId,
  onPick,
}: {
  items: CollectionEntryChoice[];
  actionLabel: string;
  selectedId?: string;
  onPick: (item: CollectionEntryChoice) => void;
}) {
  return (
    <ul className="lk-pack-choices">
      {items.map((item) => (
        <li key={item.id} className={item.id === selectedId ? 'lk-pack-choice-active' : undefined}>
          <div>
            <strong>{item.title}</strong>
            <span className="lk-muted">{item.moduleName}</span>
            {item.summary && <p className="lk-muted">{item.summary}</p>}
          </div>
          <Button size="small" type={item.id === selectedId ? 'primary' : 'default'} onClick={() => onPick(item)}>
            {item.id === selectedId ? '已选择' : actionLabel}
          </Button>
        </li>
      ))}
    </ul>
  );
}
