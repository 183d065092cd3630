// The server's event stream: feeds the change bus and reports whether the connection is alive.
import type { WorldChangeEvent } from './types';
import { worldChangeBus } from '../store/worldChangeBus';

export type ConnectionState = 'connecting' | 'open' | 'closed';

// The browser retries a dropped stream by itself, but gives up for good when the server answers with
// an error (a server that already serves its most streams answers 503): then we open a new one,
// waiting a little longer after each refusal.
const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 15000;

let state: ConnectionState = 'connecting';
let source: EventSource | undefined;
let streamUrl = '/rpc/events';
let retryMs = FIRST_RETRY_MS;
let retryTimer: ReturnType<typeof setTimeout> | undefined;
const watchers = new Set<() => void>();

function setState(next: ConnectionState) {
  if (next === state) return;
  state = next;
  for (const w of [...watchers]) w();
}

function open() {
  const current = new EventSource(streamUrl);
  source = current;
  current.onopen = () => {
    retryMs = FIRST_RETRY_MS;
    setState('open');
  };
  current.onerror = () => {
    if (current.readyState !== EventSource.CLOSED) {
      setState('connecting');
      return;
    }
    setState('closed');
    current.close();
    if (source === current) source = undefined;
    retryTimer = setTimeout(() => {
      retryTimer = undefined;
      if (!source) open();
    }, retryMs);
    retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
  };
  current.onmessage = (message) => {
    try {
      worldChangeBus.emit(JSON.parse(message.data) as WorldChangeEvent);
    } catch (error) {
      console.warn('[EventStream] unreadable event:', error);
    }
  };
}

/** Opens the stream once; it stays open (or keeps being reopened) for the life of the page. */
export function connectEventStream(url = '/rpc/events'): void {
  if (source || retryTimer || typeof EventSource === 'undefined') return;
  streamUrl = url;
  open();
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
