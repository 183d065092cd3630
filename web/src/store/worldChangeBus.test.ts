import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { WorldChangeEvent } from '../api/types';
import { WorldChangeBus, subscribeCoalesced } from './worldChangeBus';

const ev = (worldId: string, kind: WorldChangeEvent['kind'] = 'entry'): WorldChangeEvent => ({
  kind,
  action: 'updated',
  worldId,
});

describe('subscribeCoalesced', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('reloads once, 80 ms after the first event of a burst, with every event of the burst', () => {
    const bus = new WorldChangeBus();
    const reload = vi.fn();
    subscribeCoalesced({ worldId: () => 'w1', onReload: reload }, bus);
    bus.emit(ev('w1'));
    vi.advanceTimersByTime(50);
    bus.emit(ev('w1'));
    vi.advanceTimersByTime(29);
    expect(reload).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(reload).toHaveBeenCalledTimes(1);
    expect(reload.mock.calls[0][0]).toHaveLength(2);
  });

  it('is not a debounce: a steady stream still reloads every window', () => {
    const bus = new WorldChangeBus();
    const reload = vi.fn();
    subscribeCoalesced({ worldId: () => 'w1', onReload: reload }, bus);
    for (let t = 0; t < 400; t += 20) {
      bus.emit(ev('w1'));
      vi.advanceTimersByTime(20);
    }
    expect(reload.mock.calls.length).toBeGreaterThanOrEqual(4);
  });

  it.each([
    { name: 'another world', event: ev('w2'), kinds: undefined },
    { name: 'a kind it does not follow', event: ev('w1', 'tree'), kinds: ['entry', 'relation'] as const },
  ])('ignores $name', ({ event, kinds }) => {
    const bus = new WorldChangeBus();
    const reload = vi.fn();
    subscribeCoalesced({ worldId: () => 'w1', kinds, onReload: reload }, bus);
    bus.emit(event);
    vi.advanceTimersByTime(200);
    expect(reload).not.toHaveBeenCalled();
  });

  it('reloads at once without a window when the delay is 0', () => {
    const bus = new WorldChangeBus();
    const reload = vi.fn();
    subscribeCoalesced({ worldId: () => 'w1', delayMs: 0, onReload: reload }, bus);
    bus.emit(ev('w1'));
    bus.emit(ev('w1'));
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it('never reloads after unsubscribing, even with a window open', () => {
    const bus = new WorldChangeBus();
    const reload = vi.fn();
    const stop = subscribeCoalesced({ worldId: () => 'w1', onReload: reload }, bus);
    bus.emit(ev('w1'));
    stop();
    vi.advanceTimersByTime(200);
    expect(reload).not.toHaveBeenCalled();
  });
});
