import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

// The build output is embedded into the program; file names carry content hashes under /assets/.
export default defineConfig({
  plugins: [react()],
  build: {
    target: 'es2022',
    assetsDir: 'assets',
    chunkSizeWarningLimit: 2000,
  },
});
