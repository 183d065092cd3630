import { afterEach, describe, expect, it, vi } from 'vitest';
import { EarlyMapImages } from './earlyMapOpen';

function setup() {
  let made = 0;
  const fetchImage = vi.fn((worldId: string, assetId: string) => Promise.resolve(`blob:${worldId}/${assetId}/${++made}`));
  const revoke = vi.fn();
  return { fetchImage, revoke, images: new EarlyMapImages(fetchImage, revoke, 1000) };
}

describe('EarlyMapImages', () => {
  afterEach(() => vi.useRealTimers());

  it('hands a picture fetched ahead over once, then fetches anew', async () => {
    const { fetchImage, images } = setup();
    images.prefetch('w1', 'a1');
    images.prefetch('w1', 'a1');
    expect(fetchImage).toHaveBeenCalledTimes(1);
    await expect(images.take('w1', 'a1')).resolves.toBe('blob:w1/a1/1');
    await expect(images.take('w1', 'a1')).resolves.toBe('blob:w1/a1/2');
    expect(fetchImage).toHaveBeenCalledTimes(2);
  });

  it('keeps pictures apart by world and asset', async () => {
    const { images } = setup();
    images.prefetch('w1', 'a1');
    await expect(images.take('w2', 'a1')).resolves.toBe('blob:w2/a1/2');
    await expect(images.take('w1', 'a2')).resolves.toBe('blob:w1/a2/3');
    await expect(images.take('w1', 'a1')).resolves.toBe('blob:w1/a1/1');
  });

  it('revokes a picture nobody took in time, and never one that was taken', async () => {
    vi.useFakeTimers();
    const { revoke, images } = setup();
    images.prefetch('w1', 'late');
    images.prefetch('w1', 'taken');
    const taken = images.take('w1', 'taken');
    await vi.advanceTimersByTimeAsync(1000);
    expect(revoke.mock.calls).toEqual([['blob:w1/late/1']]);
    await expect(taken).resolves.toBe('blob:w1/taken/2');
    await expect(images.take('w1', 'late')).resolves.toBe('blob:w1/late/3');
  });

  it('passes a failed fetch to the page that takes it, and swallows one nobody takes', async () => {
    const fetchImage = vi.fn(() => Promise.reject(new Error('地图图片加载失败')));
    const images = new EarlyMapImages(fetchImage, vi.fn(), 1000);
    images.prefetch('w1', 'a1');
    images.prefetch('w1', 'a2');
    await expect(images.take('w1', 'a1')).rejects.toThrow('地图图片加载失败');
    // An unhandled rejection would fail the run.
    await new Promise((resolve) => setTimeout(resolve, 0));
  });
});
