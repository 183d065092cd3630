import { defineConfig } from 'vitest/config';

// Unit tests of interface logic, beside the code they test.
export default defineConfig({
  test: {
    include: ['src/**/*.test.ts', 'src/**/*.test.tsx'],
    environment: 'jsdom',
  },
});
