// The user's roads in the real tarnvale, started as the real-app tests start it (Xvfb, openbox,
// WebKitWebDriver, pages painted on the CPU): a generated document of 200 A4 pages (20 sections;
// tables on most pages, text, shapes and 20 drawing blocks) and a one-page one are written, and
// every road in bench/realApp/ runs once per round, all rounds in one run of the app:
//   1 open from disk   2 typing   3 scrolling   4 large drawings (when its module is there)
//   5 peak resident memory of the web process and the host over the whole run
//   6 Ctrl+S           7 the web process's memory after the last round against the first (the
//                        tabs closed, the lowest reading over 22 s)
//   8 the floor: the same key presses and scroll on bare pages in the same web view; the figures
//     a road names in its `floorOf` (figure -> floor figure) are also given as ratios to the
//     floor's of the same round
// Figures are the medians over the rounds; page-side times are taken in the page itself. `--only`
// picks roads by number; road 1 runs always, as the others work on the document it opens.
// Run from apps/desktop/ui after a build (TARNVALE_BUILD names the build; the corpus is TARNVALE_CORPUS):
//   node bench/realApp.bench.mjs [--rounds 10] [--keys 50] [--sections 20] [--scroll-step 300] [--only 1,2] [--json out.json] [--verbose]
//
// A road is a module in bench/realApp/ exporting `async measure(session, opts) -> { figures }`
// (figure name -> number, or a list of { name, value }) and, when it opens files through the file
// dialog, `dialogAnswers(folder, opts) -> [path]` for one round (the answers are given to the app at
// its start, in the order the roads ask). `opts` holds the options above, `folder` (where the run's
// files are), `documents` (the two documents' paths) and `runs: 1` (a round runs each road once).
// `road` (its number, the order it runs in), `title`,
// `targets` (figure -> upper bound) and `async prepare(opts)` (before the app starts) are optional.
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath, pathToFileURL } from 'node:url'
import { corpusFolder, makeXdgFolders, sleep } from '../e2e/helper.mjs'
import { memorySampler, openSession } from './realAppSession.mjs'

const here = path.dirname(fileURLToPath(import.meta.url))
const option = (name, fallback) => {
  const i = process.argv.indexOf(`--${name}`)
  return i > 0 && process.argv[i + 1] !== undefined ? process.argv[i + 1] : fallback
}
const opts = {
  rounds: Number(option('rounds', 10)),
  keys: Number(option('keys', 50)),
  sections: Number(option('sections', 20)),
  scrollStep: Number(option('scroll-step', 300)),
  only: option('only', '') ? new Set(option('only', '').split(',').map(Number)) : null,
  verbose: process.argv.includes('--verbose'),
}
const jsonOut = option('json', '')

const folder = path.join(here, 'realApp')
const roads = []
for (const file of fs.readdirSync(folder).filter((f) => f.endsWith('.mjs')).sort()) {
  const module = await import(pathToFileURL(path.join(folder, file)).href)
  if (typeof module.measure !== 'function') continue
  const road = Number(module.road ?? 99)
  // Road 1 opens the document the others work on: it runs whichever roads are chosen.
  if (opts.only && !opts.only.has(road) && road !== 1) continue
  roads.push({ file, ...module, road, title: module.title ?? file })
}
roads.sort((a, b) => a.road - b.road)

const xdg = makeXdgFolders()
const documents = { large: path.join(xdg.root, '长工艺规程.tv'), small: path.join(xdg.root, '短工艺规程.tv') }
Object.assign(opts, { folder: xdg.root, documents, corpus: corpusFolder, runs: 1, log: opts.verbose ? (line) => process.stderr.write(`${line}\n`) : undefined })
for (const r of roads) await r.prepare?.(opts)
const answers = []
for (let round = 0; round < opts.rounds; round++) for (const r of roads) answers.push(...(r.dialogAnswers?.(xdg.root, opts) ?? []))
// The documents are written through the app itself: their paths must be among the answers.
for (const file of Object.values(documents)) if (!answers.includes(file)) answers.push(file)

const median = (values) => {
  const sorted = values.filter(Number.isFinite).sort((a, b) => a - b)
  if (sorted.length === 0) return NaN
  const mid = Math.floor(sorted.length / 2)
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}
// A round without the figure (a drawing already read has no parse rate) shows a dash.
const shown = (v) => (!Number.isFinite(v) ? '-' : Number.isInteger(v) ? String(v) : v.toFixed(1))

/**
 * The resident memory once the tabs are closed: the lowest of the samples over 22 s, as the web
 * process gives freed memory back some seconds after a collection. With the page rasters at pixel
 * ratio 2 that came up to 13 s after closing and took 400-450 MiB at once; over 8 s a round read
 * 1316 MiB where the same round settled at 915.
 */
async function settledMemory(session) {
  await sleep(2000)
  const lowest = session.memory()
  for (let i = 0; i < 40; i++) {
    await sleep(500)
    const now = session.memory()
    lowest.web = Math.min(lowest.web, now.web)
    lowest.host = Math.min(lowest.host, now.host)
  }
  return lowest
}

// Per road, the figures of each round.
const figuresOf = roads.map(() => [])
const memoryAfter = []
const leftAfter = []
let sampler = null
const session = await openSession({ xdg, documents, answers, sections: opts.sections })
try {
  sampler = memorySampler(xdg.root)
  const started = Date.now()
  for (let round = 1; round <= opts.rounds; round++) {
    for (const [i, r] of roads.entries()) {
      const at = Date.now()
      const { figures } = await r.measure(session, opts)
      figuresOf[i].push(Array.isArray(figures) ? Object.fromEntries(figures.map((f) => [f.name, f.value])) : figures)
      if (opts.verbose) process.stderr.write(`round ${round}: road ${r.road} took ${((Date.now() - at) / 1000).toFixed(1)} s\n`)
    }
    await session.closeTabs()
    memoryAfter.push(await settledMemory(session))
    const line = figuresOf.flatMap((rounds) => Object.entries(rounds.at(-1)).map(([k, v]) => `${k} ${shown(v)}`))
    // What the closed tabs leave behind: live editors, window listeners and what the page's probe
    // still finds alive (objects not yet collected, its caches' sizes, armed timers).
    const left = await session.js('const c = window.__tarnvaleAutomation; return { editors: c.editors(), "window listeners": c.windowListeners(), ...c.live() }')
    leftAfter.push(left)
    const shownLeft = Object.entries(left).map(([k, v]) => `${v} ${k}`).join(', ')
    process.stderr.write(`round ${round}: ${line.join(', ')}; web ${memoryAfter.at(-1).web.toFixed(0)} MiB, host ${memoryAfter.at(-1).host.toFixed(0)} MiB; left: ${shownLeft}\n`)
  }
  sampler.stop()
  const report = { rounds: opts.rounds, seconds: (Date.now() - started) / 1000, roads: [], memory: {} }
  console.log(`real-app benchmark: ${opts.rounds} rounds in one run of the app, ${report.seconds.toFixed(0)} s; medians over the rounds`)
  for (const [i, r] of roads.entries()) {
    console.log(`road ${r.road} (${r.file}): ${r.title}`)
    for (const name of Object.keys(figuresOf[i][0])) {
      const values = figuresOf[i].map((f) => f[name])
      const m = median(values)
      const target = r.targets?.[name]
      const verdict = target === undefined ? '' : `  (target <= ${target}: ${m <= target ? 'met' : 'missed'})`
      console.log(`  ${name}: ${shown(m)}${verdict}   [${values.map(shown).join(' ')}]`)
      report.roads.push({ road: r.road, figure: name, median: m, values, target })
    }
  }
  // Each figure beside the floor measured in the same round, as a ratio.
  const floors = Object.assign({}, ...figuresOf.map((rounds) => rounds[0] ?? {}))
  const floorOf = Object.assign({}, ...roads.map((r) => r.floorOf ?? {}))
  const perRound = (name) => figuresOf.map((rounds) => rounds.map((f) => f[name])).find((values) => values[0] !== undefined)
  // Typing deep in a document against typing in a one-page one, too.
  const pairs = [...Object.entries(floorOf), ['key p150 median ms', 'key 1-page median ms']]
  const ratios = pairs.filter(([name, floor]) => perRound(name) && perRound(floor) && floors[floor] !== undefined)
  if (ratios.length > 0) console.log('ratios, round by round (the floor is road 8)')
  for (const [name, floor] of ratios) {
    const values = perRound(name).map((v, i) => v / perRound(floor)[i])
    const m = median(values)
    console.log(`  ${name} / ${floor}: ${m.toFixed(2)}   [${values.map((v) => v.toFixed(2)).join(' ')}]`)
    report.roads.push({ road: 8, figure: `${name} / ${floor}`, median: m, values })
  }
  const first = memoryAfter[0]
  const last = memoryAfter[memoryAfter.length - 1]
  const growth = first.web > 0 ? (last.web / first.web - 1) * 100 : NaN
  report.memory = { peakWebMiB: sampler.peak.web, peakHostMiB: sampler.peak.host, webAfterFirstMiB: first.web, webAfterLastMiB: last.web, webGrowthPercent: growth, after: memoryAfter, left: leftAfter }
  console.log(`road 5: peak resident memory over the run: web process ${sampler.peak.web.toFixed(0)} MiB, host ${sampler.peak.host.toFixed(0)} MiB`)
  console.log(`road 7: web process after each round (MiB): ${memoryAfter.map((m) => m.web.toFixed(0)).join(' ')}; host: ${memoryAfter.map((m) => m.host.toFixed(0)).join(' ')}`)
  console.log(`road 7: web process after round 1 ${first.web.toFixed(0)} MiB, after round ${opts.rounds} ${last.web.toFixed(0)} MiB (${growth >= 0 ? '+' : ''}${growth.toFixed(1)} %, target within 5 %: ${Math.abs(growth) <= 5 ? 'met' : 'missed'}); host ${first.host.toFixed(0)} -> ${last.host.toFixed(0)} MiB`)
  if (jsonOut) fs.writeFileSync(jsonOut, JSON.stringify(report, null, 2))
} finally {
  sampler?.stop()
  await session.close()
  xdg.remove()
}
