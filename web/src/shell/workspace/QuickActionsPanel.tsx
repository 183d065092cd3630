// The quick actions: a keyword box and the matching actions; Enter runs the first.
import { Button, Input } from 'antd';
import { useState } from 'react';
import { findQuickActions, type QuickAction } from './quickActions';

interface Props {
  actions: QuickAction[];
  compact?: boolean;
  onRun: (action: QuickAction) => void;
}

export function QuickActionsPanel({ actions, compact = false, onRun }: Props) {
  const [keyword, setKeyword] = useState('');
  const shown = findQuickActions(actions, keyword, compact ? 4 : 6);
  return (
    <section className={`lk-quick-actions${compact ? ' is-compact' : ''}`}>
      <header>
        <strong>快捷操作</strong>
        <small>常用动作放在这里</small>
      </header>
      <label className="lk-quick-search">
        <span>功能直达</span>
        <Input
          size="small"
          placeholder="输入新建、时间线、地图、备份……"
          value={keyword}
          onChange={(e) => setKeyword(e.target.value)}
          onPressEnter={() => shown[0] && onRun(shown[0])}
        />
      </label>
      <ul>
        {shown.map((a) => (
          <li key={a.key}>
            <div>
              <strong>{a.title}</strong>
              {!compact && <small>{a.description}</small>}
            </div>
            <Button size="small" onClick={() => onRun(a)}>
              {a.buttonLabel}
            </Button>
          </li>
        ))}
      </ul>
    </section>
  );
}
