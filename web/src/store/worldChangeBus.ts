// The change-event bus of the interface: events from the server's stream (and the interface's own
// publishers) go to every subscriber in publishing order; listeners coalesce bursts.
import type { WorldChangeEvent } from '../api/types';

export type ChangeKind = WorldChangeEvent['kind'];
type Listener = (event: WorldChangeEvent) => void;

export class WorldChangeBus {
  private readonly listeners = new Set<Listener>();

  /** Adds a listener; the returned function removes it. */
  subscribe(listener: Listener): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Delivers the event to every listener present now; a failing listener does not stop the rest. */
  emit(event: WorldChangeEvent): void {
    for (const listener of [...this.listeners]) {
      try {
        listener(event);
      } catch (error) {
        console.error('[WorldChangeBus] listener failed:', error);
      }
    }
  }
}

export const worldChangeBus = new WorldChangeBus();

export const COALESCE_MS = 80;

export interface CoalescedOptions {
  /** The world the listener shows; events of other worlds are ignored. Undefined means none yet. */
  worldId: () => string | undefined;
  /** Kinds it reacts to; all kinds when omitted. */
  kinds?: readonly ChangeKind[];
  /** Window length; 0 reloads at once for every event. */
  delayMs?: number;
  /** Runs once per burst with the events that arrived in it. */
  onReload: (events: WorldChangeEvent[]) => void;
}

/**
 * Subscribes a listener that reloads once per burst: the first matching event opens the window,
 * later events join it, and when the window closes the reload runs once. This is not a debounce:
 * a steady stream of events still reloads every window, never starving the page.
 */
export function subscribeCoalesced(options: CoalescedOptions, bus: WorldChangeBus = worldChangeBus): () => void {
  const delay = options.delayMs ?? COALESCE_MS;
  let timer: ReturnType<typeof setTimeout> | undefined;
  let pending: WorldChangeEvent[] = [];

  const flush = () => {
    timer = undefined;
    const events = pending;
    pending = [];
    options.onReload(events);
  };

  const unsubscribe = bus.subscribe((event) => {
    if (event.worldId !== options.worldId()) return;
    if (options.kinds && !options.kinds.includes(event.kind)) return;
    if (delay <= 0) {
      options.onReload([event]);
      return;
    }
    pending.push(event);
    if (timer === undefined) timer = setTimeout(flush, delay);
  });

  return () => {
    unsubscribe();
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
    pending = [];
  };
}
