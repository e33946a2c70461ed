// Loads modules of the web UI's sources into node for a benchmark: `contents` (an entry written as
// in src/, exporting what the benchmark uses) is bundled with esbuild, written to a temporary file
// and imported. `options` go to esbuild (its define and plugins).
import { build } from 'esbuild'
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join } from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'

const src = join(dirname(fileURLToPath(import.meta.url)), '..', 'src')

export async function importSources(contents, options = {}) {
  const bundle = await build({
    stdin: { contents, resolveDir: src, loader: 'ts' },
    bundle: true,
    platform: 'node',
    format: 'esm',
    write: false,
    logLevel: 'silent',
    define: { 'process.env.NODE_ENV': '"production"' },
    ...options,
  })
  const dir = mkdtempSync(join(tmpdir(), 'tv-bench-'))
  try {
    const file = join(dir, 'sources.mjs')
    writeFileSync(file, bundle.outputFiles[0].text)
    return await import(pathToFileURL(file).href)
  } finally {
    rmSync(dir, { recursive: true, force: true })
  }
}
