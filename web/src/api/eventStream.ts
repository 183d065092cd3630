// The server's event stream: feeds the change bus and reports whether the connection is alive.
import type { WorldChangeEvent } from './types';
import { worldChangeBus } from '../store/worldChangeBus';

export type ConnectionState = 'connecting' | 'open' | 'closed';

let state: ConnectionState = 'connecting';
let source: EventSource | undefined;
const watchers = new Set<() => void>();

function setState(next: ConnectionState) {
  if (next === state) return;
  state = next;
  for (const w of [...watchers]) w();
}

/** Opens the stream once; the browser reconnects by itself after a drop. */
export function connectEventStream(url = '/rpc/events'): void {
  if (source || typeof EventSource === 'undefined') return;
  source = new EventSource(url);
  source.onopen = () => setState('open');
  source.onerror = () => setState(source?.readyState === EventSource.CLOSED ? 'closed' : 'connecting');
  source.onmessage = (message) => {
    try {
      worldChangeBus.emit(JSON.parse(message.data) as WorldChangeEvent);
    } catch (error) {
      console.warn('[EventStream] unreadable event:', error);
    }
  };
}

export function connectionState(): ConnectionState {
  return state;
}

export function watchConnection(watcher: () => void): () => void {
  watchers.add(watcher);
  return () => {
    watchers.delete(watcher);
  };
}
