// Headless Chromium for browser checks of UI modules: bundles an entry of the
// UI's sources for the page and opens Debian's chromium with a fresh profile.
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'esbuild'
import { chromium } from 'playwright-core'

export const CHROMIUM = '/usr/bin/chromium'
/** A skip reason for node:test where the browser is missing, else false. */
export const chromiumMissing = existsSync(CHROMIUM) ? false : `Debian's chromium is not installed at ${CHROMIUM}`

const srcDir = join(dirname(fileURLToPath(import.meta.url)), '..', 'src')

/** Bundles module source (resolved against src/) into one script that sets `globalThis[globalName]`. */
export async function bundleForBrowser(entry, globalName = 'TV') {
  const result = await build({
    stdin: { contents: entry, resolveDir: srcDir, loader: 'ts' },
    bundle: true,
    format: 'iife',
    globalName,
    target: 'es2022',
    write: false,
    logLevel: 'silent',
    define: {
      'process.env.NODE_ENV': '"production"',
      __VUE_OPTIONS_API__: 'true',
      __VUE_PROD_DEVTOOLS__: 'false',
      __VUE_PROD_HYDRATION_MISMATCH_DETAILS__: 'false',
    },
  })
  return result.outputFiles[0].text
}

/**
 * Opens an empty page with the script loaded and system fonts ready. Page
 * errors are collected in `errors`. Close with `close()`.
 */
export async function openChromium({ script, viewport = { width: 1280, height: 800 }, profilePrefix = 'tarnvale-chromium-' } = {}) {
  const profile = mkdtempSync(join(tmpdir(), profilePrefix))
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    viewport,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
  })
  const page = context.pages()[0] ?? (await context.newPage())
  const errors = []
  page.on('pageerror', (error) => errors.push(String(error)))
  await page.setContent('<!doctype html><html><head><meta charset="utf-8"><style>body{margin:0}</style></head><body></body></html>')
  if (script) await page.addScriptTag({ content: script })
  await page.evaluate(() => document.fonts.ready)
  return {
    page,
    errors,
    async close() {
      await context.close()
      rmSync(profile, { recursive: true, force: true })
    },
  }
}
