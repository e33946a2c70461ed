// Parses the corpus's reference DXFs and reports the reader's throughput in MB/s; DXF files named
// after the rounds are each measured on their own as well (the converter's DXF of a large drawing).
// Run from apps/desktop/ui:  node bench/dxf.bench.mjs [rounds] [file.dxf ...]   (TARNVALE_CORPUS names the corpus)
import { build } from 'esbuild'
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'

const here = dirname(fileURLToPath(import.meta.url))
const rounds = Number(process.argv[2] ?? 5)
const ownFiles = process.argv.slice(3)
const corpus = resolve(process.env.TARNVALE_CORPUS ?? join(here, '../../../../../shared/corpus'))
if (!existsSync(corpus)) {
  console.log(`no corpus at ${corpus}: set TARNVALE_CORPUS`)
  process.exit(0)
}

const bundle = await build({
  stdin: { contents: `export { parseDxf } from './drawing/parseDxf'\nexport { decodeDrawingText } from './drawing/drawingText'`, resolveDir: join(here, '..', 'src'), loader: 'ts' },
  bundle: true,
  platform: 'node',
  format: 'esm',
  write: false,
})
const { parseDxf, decodeDrawingText } = await import('data:text/javascript;base64,' + Buffer.from(bundle.outputFiles[0].text).toString('base64'))

const files = readdirSync(corpus)
  .filter((d) => statSync(join(corpus, d)).isDirectory())
  .flatMap((d) => readdirSync(join(corpus, d)).filter((f) => f.endsWith('.ref.dxf')).map((f) => join(corpus, d, f)))
const inputs = files.map((f) => readFileSync(f))
const megabytes = inputs.reduce((sum, b) => sum + b.length, 0) / 1e6
const texts = inputs.map((b) => decodeDrawingText(new Uint8Array(b)))

// One warm-up round, then the measured ones.
for (const t of texts) parseDxf(t)
let parseMs = 0
let decodeMs = 0
let primitives = 0
for (let r = 0; r < rounds; r++) {
  const t0 = performance.now()
  for (const b of inputs) decodeDrawingText(new Uint8Array(b))
  const t1 = performance.now()
  for (const t of texts) primitives += parseDxf(t).entities.length
  parseMs += performance.now() - t1
  decodeMs += t1 - t0
}
// A machine reference: only splitting the same texts into lines, to judge the figures on a busy machine.
let splitMs = 0
for (let r = 0; r < rounds; r++) {
  const t0 = performance.now()
  for (const t of texts) t.split('\n')
  splitMs += performance.now() - t0
}
console.log(`${files.length} reference DXFs, ${megabytes.toFixed(1)} MB, ${rounds} rounds, ${Math.round(primitives / rounds)} primitives per round`)
console.log(`parse:  ${((megabytes * rounds) / (parseMs / 1000)).toFixed(1)} MB/s`)
console.log(`decode + parse: ${((megabytes * rounds) / ((parseMs + decodeMs) / 1000)).toFixed(1)} MB/s`)
console.log(`(machine reference, line splitting alone: ${((megabytes * rounds) / (splitMs / 1000)).toFixed(1)} MB/s)`)

// Each named file: one warm-up parse, then the measured rounds.
for (const file of ownFiles) {
  const text = decodeDrawingText(new Uint8Array(readFileSync(file)))
  parseDxf(text)
  const times = []
  for (let r = 0; r < rounds; r++) {
    const t0 = performance.now()
    parseDxf(text)
    times.push(performance.now() - t0)
  }
  times.sort((a, b) => a - b)
  const ms = times[times.length >> 1]
  console.log(`${file}: ${(text.length / 1e6).toFixed(1)} MB, parse ${ms.toFixed(0)} ms (median of ${rounds}), ${(text.length / 1e3 / ms).toFixed(1)} MB/s`)
}
