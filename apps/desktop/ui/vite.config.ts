import { defineConfig } from "vitest/config"
import vue from '@vitejs/plugin-vue'
import { uiSettingDefines } from './build-settings'

export default defineConfig({
  plugins: [vue()],
  base: '/',
  // Installation settings of the transport codec and the file envelope (see build-settings.ts).
  define: uiSettingDefines(),
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The host embeds every output file; one bundle keeps the asset table small and stable.
    assetsInlineLimit: 0,
    modulePreload: { polyfill: false },
    target: 'es2022',
  },
  test: {
    include: ['tests/**/*.test.ts', 'src/**/*.test.ts'],
    environment: 'node',
    // Generous: a loaded two-core CI machine must not turn a slow test into a failure.
    testTimeout: 120_000,
    hookTimeout: 120_000,
  },
})
