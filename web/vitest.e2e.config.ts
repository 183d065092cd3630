import { defineConfig } from 'vitest/config';

// End-to-end journeys: the real program on a temporary data folder, driven in Debian's Chromium.
export default defineConfig({
  test: {
    include: ['e2e/**/*.e2e.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    fileParallelism: false,
    // One more try for a journey that failed on a loaded machine; a fault that repeats still fails.
    retry: 1,
    // A fresh machine's first journey runs with a cold browser and cold caches: a polled result gets
    // as long as a located element does, rather than the one second meant for unit tests.
    expect: { poll: { timeout: 15_000 } },
  },
});
