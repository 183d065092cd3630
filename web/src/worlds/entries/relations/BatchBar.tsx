// The toolbar of a batch removal mode: how many are ticked, tick all or none, confirm, leave.
import { Button } from 'antd';
import { useState } from 'react';

interface Props {
  ticked: number;
  total: number;
  /** Relations are counted in 条, relation types in 个. */
  counting: 'relations' | 'types';
  onAll: () => void;
  onNone: () => void;
  onConfirm: () => void;
  onExit: () => void;
}

export function BatchBar({ ticked, total, counting, onAll, onNone, onConfirm, onExit }: Props) {
  return (
    <div className="lk-relation-row lk-relation-batchbar">
      <span className="lk-muted">{counting === 'types' ? `已选 ${ticked} / ${total} 个` : `已选 ${ticked} / ${total} 条`}</span>
      <Button size="small" onClick={onAll}>全选</Button>
      <Button size="small" onClick={onNone}>取消选择</Button>
      <Button size="small" danger onClick={onConfirm}>确认删除</Button>
      <Button size="small" onClick={onExit}>退出</Button>
    </div>
  );
}

/** Which rows a batch mode has ticked; ids of rows that are gone drop out. */
export function useBatchSelection(ids: string[]) {
  const [active, setActive] = useState(false);
  const [ticked, setTicked] = useState<string[]>([]);
  const present = ticked.filter((id) => ids.includes(id));
  return {
    active,
    ticked: present,
    isTicked: (id: string) => present.includes(id),
    tick: (id: string, on: boolean) => setTicked((t) => (on ? [...t.filter((x) => x !== id), id] : t.filter((x) => x !== id))),
    all: () => setTicked(ids),
    none: () => setTicked([]),
    start: () => setActive(true),
    exit: () => {
      setActive(false);
      setTicked([]);
    },
  };
}
