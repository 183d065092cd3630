import { describe, expect, it, vi } from 'vitest';
import { WorldChangeBus } from '../store/worldChangeBus';
import { EARLY_ANSWER_FRESH_MS, EarlyAnswers } from './earlyAnswers';

function setup() {
  const bus = new WorldChangeBus();
  let now = 1000;
  const answers = new EarlyAnswers(bus, () => now);
  return { bus, answers, later: (ms: number) => (now += ms) };
}

const changed = (worldId: string) => ({ kind: 'entry' as const, action: 'updated' as const, worldId });

describe('EarlyAnswers', () => {
  it('hands the answer over once and asks only once while it waits', async () => {
    const { answers } = setup();
    const request = vi.fn(() => Promise.resolve('view'));
    answers.ask('k', 'w1', request);
    answers.ask('k', 'w1', request);
    expect(request).toHaveBeenCalledTimes(1);
    await expect(answers.take('k')).resolves.toBe('view');
    expect(answers.take('k')).toBeUndefined();
  });

  it('drops an answer nobody took in time, and asks anew after it', () => {
    const { answers, later } = setup();
    const request = vi.fn(() => Promise.resolve('view'));
    answers.ask('k', 'w1', request);
    later(EARLY_ANSWER_FRESH_MS);
    answers.ask('k', 'w1', request);
    expect(request).toHaveBeenCalledTimes(2);
    later(EARLY_ANSWER_FRESH_MS);
    expect(answers.take('k')).toBeUndefined();
  });

  it('drops the answers of a world that changed, and only of that world', () => {
    const { bus, answers } = setup();
    answers.ask('a', 'w1', () => Promise.resolve('a'));
    answers.ask('b', 'w2', () => Promise.resolve('b'));
    bus.emit(changed('w1'));
    expect(answers.take('a')).toBeUndefined();
    expect(answers.take('b')).toBeDefined();
  });

  it('passes a failure to the page that takes it, and swallows one nobody takes', async () => {
    const { answers } = setup();
    answers.ask('k', 'w1', () => Promise.reject(new Error('WORLD_NOT_FOUND')));
    await expect(answers.take('k')).rejects.toThrow('WORLD_NOT_FOUND');
    answers.ask('left', 'w1', () => Promise.reject(new Error('nobody')));
    // An unhandled rejection would fail the run.
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
});
