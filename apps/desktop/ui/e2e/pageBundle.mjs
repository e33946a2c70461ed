// Bundles UI modules from the sources into a script that a test loads into the running app's page,
// built with the installation settings the app itself was built with.
import path from 'node:path'
import { createRequire } from 'node:module'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { build } from 'esbuild'

export const uiDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')

// node:test runs no TypeScript: the build-settings reader is bundled and evaluated on the fly.
export async function loadBuildSettings() {
  const entry = path.join(uiDir, 'build-settings.ts')
  const out = await build({
    entryPoints: [entry],
    bundle: true,
    platform: 'node',
    format: 'cjs',
    write: false,
    define: { 'import.meta.url': JSON.stringify(pathToFileURL(entry).href) },
  })
  const module = { exports: {} }
  new Function('require', 'module', 'exports', out.outputFiles[0].text)(createRequire(import.meta.url), module, module.exports)
  return module.exports
}

/** An immediately-run script of `entry` (module source resolved from the UI folder). */
export async function bundlePageScript(entry, buildSettings) {
  const result = await build({
    stdin: { contents: entry, resolveDir: uiDir, loader: 'ts' },
    bundle: true,
    format: 'iife',
    target: 'es2022',
    write: false,
    define: buildSettings.uiSettingDefines(),
  })
  return result.outputFiles[0].text
}
