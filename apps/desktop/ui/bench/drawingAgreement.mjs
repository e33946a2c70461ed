// How closely the editor's drawings match an independent renderer: every reference DXF of the corpus
// (and the excerpt tests' drawing of centre and hidden lines) is drawn by ezdxf's drawing add-on (matplotlib, Debian's python3-ezdxf) and by the editor's own
// reader and PNG renderer in headless Chromium, over the same window at the same pixel size, and the
// ink of the two pictures is compared (bench/drawingAgreement.py).
//
// Run from apps/desktop/ui:  node bench/drawingAgreement.mjs [--radius 2] [--keep DIR [--reuse]] [--json FILE] [name filter]
// (TARNVALE_CORPUS names the corpus). Per drawing it prints the intersection over union of the two
// inks after a dilation of `radius` pixels, the share of the reference's ink the editor's picture
// lacks, and the share of the editor's ink the reference lacks.
import { spawnSync } from 'node:child_process'
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, relative, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { bundleForBrowser, chromiumMissing, openChromium } from '../e2e/chromiumPage.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const args = process.argv.slice(2)
const option = (name, fallback) => {
  const i = args.indexOf(name)
  if (i < 0) return fallback
  const [, value] = args.splice(i, 2)
  return value
}
const radius = Number(option('--radius', 2))
const keep = option('--keep', null)
const jsonOut = option('--json', null)
// The reference pictures depend only on the corpus: with --reuse those kept in the --keep folder serve again.
const reuse = args.includes('--reuse') && args.splice(args.indexOf('--reuse'), 1).length > 0
const filter = args[0] ?? ''
const corpus = resolve(process.env.TARNVALE_CORPUS ?? join(here, '../../../../../shared/corpus'))
if (!existsSync(corpus)) {
  console.log(`no corpus at ${corpus}: set TARNVALE_CORPUS`)
  process.exit(0)
}
if (chromiumMissing) {
  console.log(chromiumMissing)
  process.exit(1)
}

const outDir = keep ? resolve(keep) : mkdtempSync(join(tmpdir(), 'tarnvale-agreement-'))
mkdirSync(outDir, { recursive: true })

// Besides the corpus: the excerpt tests' drawing of centre and hidden lines (by layer, by entity and
// by block, at a $LTSCALE of 10), written by ezdxf into the output folder.
const fixtureDir = join(outDir, 'fixtures')
const FIXTURES = ['centre-hidden.dxf']
const written = spawnSync('/usr/bin/python3', [join(here, '../e2e/fixtures/excerptDrawings.py'), fixtureDir], { encoding: 'utf8' })
if (written.status !== 0) throw new Error(`excerptDrawings.py failed: ${written.stderr || written.error}`)

/** A drawing's name in the table: its place in the corpus, or "fixtures/" and its file name. */
const nameOf = (file) => (file.startsWith(fixtureDir) ? `fixtures/${relative(fixtureDir, file)}` : relative(corpus, file))

const files = [
  ...readdirSync(corpus)
    .filter((d) => statSync(join(corpus, d)).isDirectory())
    .flatMap((d) => readdirSync(join(corpus, d)).filter((f) => f.endsWith('.ref.dxf')).map((f) => join(corpus, d, f)))
    .sort(),
  ...FIXTURES.map((f) => join(fixtureDir, f)),
].filter((f) => nameOf(f).includes(filter))

function python(mode, plan) {
  const result = spawnSync('/usr/bin/python3', [join(here, 'drawingAgreement.py'), mode], {
    input: JSON.stringify(plan),
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  })
  if (result.status !== 0) throw new Error(`drawingAgreement.py ${mode} failed: ${result.stderr}`)
  return JSON.parse(result.stdout)
}

const pngName = (file, side) => join(outDir, nameOf(file).replace(/[\\/]/g, '__').replace(/(\.ref)?\.dxf$/, `.${side}.png`))

const referenceList = join(outDir, 'reference.json')
let references = reuse && existsSync(referenceList) ? JSON.parse(readFileSync(referenceList, 'utf8')) : null
if (!references || files.some((f) => !references[f] || (references[f].png && !existsSync(references[f].png)))) {
  references = python('reference', { jobs: files.map((f) => [f, pngName(f, 'reference')]) })
  writeFileSync(referenceList, JSON.stringify(references))
}

const script = await bundleForBrowser(`
  export { parseDxf } from './drawing/parseDxf'
  export { decodeDrawingText } from './drawing/drawingText'
  export { renderDrawingPng } from './drawing/renderPng'
`)
const browser = await openChromium({ script })

/** The editor's picture of a DXF file over the reference's window, written to `out`; or its error. */
async function drawOurs(file, reference, out) {
  const [minX, minY, maxX, maxY] = reference.window
  const drawn = await browser.page.evaluate(
    async ({ base64, box }) => {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))
      try {
        const drawing = TV.parseDxf(TV.decodeDrawingText(bytes))
        if (drawing.entities.length === 0) return { error: 'no primitives' }
        const png = await TV.renderDrawingPng(drawing, { bounds: box, style: 'monochrome', quality: 1 })
        const data = new Uint8Array(await png.blob.arrayBuffer())
        let binary = ''
        for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000))
        return { png: btoa(binary), width: png.width, height: png.height }
      } catch (error) {
        return { error: String(error?.message ?? error) }
      }
    },
    { base64: readFileSync(file).toString('base64'), box: { minX, minY, maxX, maxY } },
  )
  if (drawn.error) return { error: drawn.error }
  writeFileSync(out, Buffer.from(drawn.png, 'base64'))
  if (drawn.width !== reference.width || drawn.height !== reference.height) {
    console.warn(`${out}: sizes differ (${drawn.width} x ${drawn.height} against ${reference.width} x ${reference.height})`)
  }
  return { png: out }
}

const results = []
const jobs = []
try {
  for (const file of files) {
    const name = nameOf(file)
    const reference = references[file]
    if (reference.error) {
      results.push({ name, error: reference.error })
      continue
    }
    const ours = await drawOurs(file, reference, pngName(file, 'ours'))
    results.push({ name, ourError: ours.error, aside: reference.aside?.kinds })
    jobs.push({ name, reference: reference.png, ours: ours.png ?? null, size: [reference.width, reference.height] })
    // Kinds the editor leaves out or ezdxf cannot draw: the rest compared apart, on a copy without them.
    const aside = reference.aside
    if (aside?.png) {
      const rest = await drawOurs(aside.dxf, aside, pngName(file, 'ours-without'))
      jobs.push({ name: `${name} without`, reference: aside.png, ours: rest.png ?? null, size: [aside.width, aside.height] })
    }
  }
} finally {
  await browser.close()
}

const compared = new Map(python('compare', { radius, jobs }).map((r) => [r.name, r]))
const rows = files.map(nameOf).map((name) => ({ ...results.find((r) => r.name === name), ...compared.get(name), rest: compared.get(`${name} without`), name }))

const percent = (v) => `${(100 * v).toFixed(1)} %`.padStart(8)
const figures = (r) => (typeof r?.iou !== 'number' ? ''.padStart(24) : `${r.iou.toFixed(3).padStart(6)} ${percent(r.missing)} ${percent(r.extra)}`)
console.log(`${'drawing'.padEnd(44)} ${'IoU'.padStart(6)} ${'missing'.padStart(8)} ${'extra'.padStart(8)}`)
for (const row of rows) {
  const note = row.error ? `  (reference: ${row.error})` : row.ourError ? `  (editor: ${row.ourError})` : row.iou === null ? '  (neither draws anything)' : ''
  console.log(`${row.name.padEnd(44)} ${figures(row)}${note}`)
  if (row.aside) console.log(`${`  without ${row.aside.join(', ')}`.padEnd(44)} ${figures(row.rest)}`)
}
const summary = (label, scores) => {
  if (scores.length === 0) return
  scores.sort((a, b) => a - b)
  const mean = scores.reduce((s, v) => s + v, 0) / scores.length
  const median = scores.length % 2 ? scores[(scores.length - 1) / 2] : (scores[scores.length / 2 - 1] + scores[scores.length / 2]) / 2
  const good = scores.filter((v) => v >= 0.95).length
  console.log(`${label}: ${scores.length} drawings, dilation ${radius} px: mean IoU ${mean.toFixed(3)}, median ${median.toFixed(3)}, ${good} at 0.95 or better`)
}
console.log('')
summary('whole drawings', rows.filter((r) => typeof r.iou === 'number').map((r) => r.iou))
if (rows.some((r) => r.aside)) {
  summary('set-aside kinds left out', rows.map((r) => (r.aside ? r.rest?.iou : r.iou)).filter((v) => typeof v === 'number'))
}
if (jsonOut) writeFileSync(jsonOut, JSON.stringify(rows, null, 2))
if (!keep) rmSync(outDir, { recursive: true, force: true })
else console.log(`pictures kept in ${outDir}`)
