// A small badge that tells whether the live connection to the local service is up.
import { Badge } from 'antd';
import { useSyncExternalStore } from 'react';
import { connectionState, watchConnection, type ConnectionState } from '../api/eventStream';

const LABELS: Record<ConnectionState, { status: 'success' | 'processing' | 'error'; text: string }> = {
  open: { status: 'success', text: '已连接本地服务' },
  connecting: { status: 'processing', text: '正在连接本地服务' },
  closed: { status: 'error', text: '与本地服务的连接已断开' },
};

export function ConnectionIndicator() {
  const state = useSyncExternalStore(watchConnection, connectionState);
  const label = LABELS[state];
  return (
    <span className="lk-connection-indicator" data-state={state}>
      <Badge status={label.status} text={label.text} />
    </span>
  );
}
