// The server's event stream: read with fetch so that it carries the session token as a header, fed to
// the change bus, reopened after a refusal or a drop, and reported as a connection state.
import type { WorldChangeEvent } from './types';
import { worldChangeBus } from '../store/worldChangeBus';
import { sessionToken } from './sessionToken';
import { SseParser, type ServerSentEvent } from './sseParser';

export type ConnectionState = 'connecting' | 'open' | 'closed';

export interface EventStreamOptions {
  url: string;
  /** The headers of each request; read afresh for every attempt, so a new token is picked up. */
  headers: () => Record<string, string>;
  /** Called with the data of every "message" event. */
  onMessage: (data: string) => void;
  fetch?: typeof fetch;
  /** The first wait before reopening; it doubles after each refusal up to `lastRetryMs`. */
  firstRetryMs?: number;
  lastRetryMs?: number;
  /**
   * The server writes a keep-alive comment every ten seconds: a stream silent for longer than this is
   * a connection that died without closing (a sleeping machine, a dropped network), and is reopened.
   */
  stallMs?: number;
}

const FIRST_RETRY_MS = 1000;
const LAST_RETRY_MS = 15000;
const STALL_MS = 35000;

export class EventStreamClient {
  private state: ConnectionState = 'connecting';
  private readonly watchers = new Set<() => void>();
  private controller: AbortController | undefined;
  private retryTimer: ReturnType<typeof setTimeout> | undefined;
  private stallTimer: ReturnType<typeof setTimeout> | undefined;
  private retryMs: number;
  private running = false;
  private readonly firstRetryMs: number;
  private readonly lastRetryMs: number;
  private readonly stallMs: number;

  constructor(private readonly options: EventStreamOptions) {
    this.firstRetryMs = options.firstRetryMs ?? FIRST_RETRY_MS;
    this.lastRetryMs = options.lastRetryMs ?? LAST_RETRY_MS;
    this.stallMs = options.stallMs ?? STALL_MS;
    this.retryMs = this.firstRetryMs;
  }

  get connectionState(): ConnectionState {
    return this.state;
  }

  /** How long the next reopening waits. */
  get nextRetryMs(): number {
    return this.retryMs;
  }

  get isRunning(): boolean {
    return this.running;
  }

  watch(watcher: () => void): () => void {
    this.watchers.add(watcher);
    return () => {
      this.watchers.delete(watcher);
    };
  }

  /** Opens the stream; it stays open, or keeps being reopened, until `stop`. */
  start(): void {
    if (this.running) return;
    this.running = true;
    this.retryMs = this.firstRetryMs;
    this.setState('connecting');
    void this.open();
  }

  /** Closes the stream and cancels any reopening; the request in flight is aborted. */
  stop(): void {
    this.running = false;
    this.clearTimer('retryTimer');
    this.clearTimer('stallTimer');
    const controller = this.controller;
    this.controller = undefined;
    controller?.abort();
    this.setState('closed');
  }

  private async open(): Promise<void> {
    this.retryTimer = undefined;
    if (!this.running) return;
    const controller = new AbortController();
    this.controller = controller;
    const doFetch = this.options.fetch ?? fetch;
    let response: Response;
    try {
      response = await doFetch(this.options.url, {
        method: 'GET',
        headers: { Accept: 'text/event-stream', ...this.options.headers() },
        cache: 'no-store',
        signal: controller.signal,
      });
    } catch {
      if (this.controller === controller) this.reopenLater('closed');
      return;
    }
    if (this.controller !== controller) {
      void response.body?.cancel().catch(() => undefined);
      return;
    }
    if (!response.ok || !response.body) {
      // A refusal (no token, too many streams): the body is a short error, not worth reading.
      void response.body?.cancel().catch(() => undefined);
      this.reopenLater('closed');
      return;
    }
    this.retryMs = this.firstRetryMs;
    this.setState('open');
    const serverRetry = await this.read(response.body, controller);
    if (this.controller !== controller) return;
    // A drop: the server went away or the connection stalled. Reopen after the wait the server asked
    // for, as browsers do for their own event streams.
    if (serverRetry !== undefined) this.retryMs = Math.min(Math.max(serverRetry, this.firstRetryMs), this.lastRetryMs);
    this.reopenLater('connecting');
  }

  /** Reads until the stream ends, fails or is aborted; answers the reconnection time it asked for. */
  private async read(body: ReadableStream<Uint8Array>, controller: AbortController): Promise<number | undefined> {
    const reader = body.getReader();
    const decoder = new TextDecoder();
    const parser = new SseParser();
    this.armStall(controller);
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done || this.controller !== controller) break;
        this.armStall(controller);
        for (const event of parser.push(decoder.decode(value, { stream: true }))) this.deliver(event);
      }
    } catch (error) {
      if (this.controller === controller && !controller.signal.aborted) console.warn('[EventStream] stream ended:', error);
    } finally {
      if (this.controller === controller) this.clearTimer('stallTimer');
      controller.abort();
      reader.releaseLock();
    }
    return parser.retryMs;
  }

  private deliver(event: ServerSentEvent): void {
    if (event.type !== 'message') return;
    try {
      this.options.onMessage(event.data);
    } catch (error) {
      console.warn('[EventStream] unreadable event:', error);
    }
  }

  private armStall(controller: AbortController): void {
    this.clearTimer('stallTimer');
    this.stallTimer = setTimeout(() => {
      this.stallTimer = undefined;
      if (this.controller !== controller) return;
      console.warn('[EventStream] nothing received for a while; opening a new stream');
      controller.abort();
    }, this.stallMs);
  }

  private reopenLater(state: ConnectionState): void {
    this.controller = undefined;
    this.setState(state);
    if (!this.running) return;
    const wait = this.retryMs;
    this.retryMs = Math.min(Math.max(this.retryMs, this.firstRetryMs) * 2, this.lastRetryMs);
    this.clearTimer('retryTimer');
    this.retryTimer = setTimeout(() => void this.open(), wait);
  }

  private clearTimer(which: 'retryTimer' | 'stallTimer'): void {
    const timer = this[which];
    if (timer !== undefined) clearTimeout(timer);
    this[which] = undefined;
  }

  private setState(next: ConnectionState): void {
    if (next === this.state) return;
    this.state = next;
    for (const w of [...this.watchers]) w();
  }
}

function emitChange(data: string): void {
  worldChangeBus.emit(JSON.parse(data) as WorldChangeEvent);
}

let client: EventStreamClient | undefined;
const pageWatchers = new Set<() => void>();

/** The page's one stream; it stays open (or keeps being reopened) for the life of the page. */
export function connectEventStream(url = '/rpc/events'): void {
  if (client?.isRunning || typeof fetch === 'undefined') return;
  if (!client) {
    client = new EventStreamClient({ url, headers: () => sessionToken.headers(), onMessage: emitChange });
    client.watch(() => {
      // On the root element too, where a look from outside the page's scripts (a desktop journey,
      // a style) can read it without a badge on screen.
      if (typeof document !== 'undefined') document.documentElement.dataset.lkConnection = client?.connectionState;
      for (const w of [...pageWatchers]) w();
    });
    if (typeof window !== 'undefined') {
      // A page put away whole (the back-forward cache) lets its stream go, so the server frees the
      // slot, and opens a new one when it is shown again.
      window.addEventListener('pagehide', (event) => {
        if (event.persisted) client?.stop();
      });
      window.addEventListener('pageshow', (event) => {
        if (event.persisted) client?.start();
      });
    }
  }
  client.start();
}

export function connectionState(): ConnectionState {
  return client?.connectionState ?? 'connecting';
}

export function watchConnection(watcher: () => void): () => void {
  pageWatchers.add(watcher);
  return () => {
    pageWatchers.delete(watcher);
  };
}
