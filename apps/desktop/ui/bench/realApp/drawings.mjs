// Road 4 of the real-app benchmark: the largest public drawings and a generated DXF of 100,000
// entities, each from the file dialog's answer until the range dialog has drawn it, in the running
// tarnvale. The page records its steps under automation (window.__tarnvaleTimes); the host's
// conversion is the converter process's life, seen from here; memory is sampled from /proc meanwhile.
//
// As a module: `dialogAnswers(folder, opts)` gives the paths this road's file dialogs answer, in
// order (the app must be started with them among TARNVALE_TEST_DIALOG_ANSWERS, in this place), and
// `measure(session, opts)` runs the road on a started app (what e2e/helper.mjs's startApp gives, with
// `folder` the folder those answers lie in) and gives { figures }.
// On its own, from apps/desktop/ui after a build:  node bench/realApp/drawings.mjs [runs]
//   (TARNVALE_BUILD names the build, TARNVALE_CORPUS the corpus)
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { acceptThemeChoice, clickText, closeLeftovers, corpusFolder, makeXdgFolders, sleep, startApp } from '../../e2e/helper.mjs'
import { appProcesses, readProc, rssMiB } from '../realAppSession.mjs'

export const road = 4
export const title = 'the largest public drawings and a generated DXF of 100,000 entities, from the file dialog\'s answer until drawn'

export const DRAWINGS = [
  { key: 'circles', label: 'AC1015 24,127 circles and 128 lines (DWG)', corpus: 'AC1015/ocad__24127_circles_128_lines.dwg' },
  { key: 'regular', label: 'AC1018 regular (DWG)', corpus: 'AC1018/zcad__regular.dwg' },
  { key: 'generated', label: 'generated DXF of 100,000 entities', entities: 100_000 },
]
const DEFAULT_RUNS = 5

const runsOf = (opts) => Math.max(1, Number(opts?.runs ?? DEFAULT_RUNS))
const fileOf = (folder, drawing, run) =>
  path.join(folder, `road4-${drawing.key}-${run}${drawing.corpus ? path.extname(drawing.corpus) : '.dxf'}`)

/** The paths the road's file dialogs answer, in the order `measure` asks for them. */
export function dialogAnswers(folder, opts = {}) {
  const answers = []
  for (let run = 0; run < runsOf(opts); run++) for (const drawing of DRAWINGS) answers.push(fileOf(folder, drawing, run))
  return answers
}

/**
 * A DXF of `count` entities on four layers, in a grid: half lines, a tenth each circles, arcs and
 * texts, a fifth light-weight polylines (one side a bulge arc), as a drawing of many small parts is
 * made of. 100,000 of them make about 1.3 million points, within what the reader draws of one drawing.
 */
export function generatedDxf(count) {
  const out = ['0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_1252\n0\nENDSEC\n']
  out.push('0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n')
  for (const [name, color] of [['轮廓', 7], ['中心线', 1], ['标注', 3], ['孔', 5]]) out.push(`0\nLAYER\n2\n${name}\n70\n0\n62\n${color}\n6\nCONTINUOUS\n`)
  out.push('0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n')
  const side = Math.ceil(Math.sqrt(count))
  let handle = 0x100
  const head = (type, layer) => `0\n${type}\n5\n${(handle++).toString(16).toUpperCase()}\n330\n1F\n100\nAcDbEntity\n8\n${layer}\n`
  const f = (v) => v.toFixed(4)
  for (let i = 0; i < count; i++) {
    const x = (i % side) * 10
    const y = Math.floor(i / side) * 10
    switch (i % 10) {
      case 0: case 1: case 2: case 3: case 4:
        out.push(`${head('LINE', '轮廓')}100\nAcDbLine\n10\n${f(x)}\n20\n${f(y)}\n30\n0.0\n11\n${f(x + 7.5)}\n21\n${f(y + 3.25)}\n31\n0.0\n`)
        break
      case 5:
        out.push(`${head('CIRCLE', '孔')}100\nAcDbCircle\n10\n${f(x + 5)}\n20\n${f(y + 5)}\n30\n0.0\n40\n${f(1 + (i % 7) * 0.5)}\n`)
        break
      case 6:
        out.push(`${head('ARC', '中心线')}100\nAcDbCircle\n10\n${f(x + 5)}\n20\n${f(y + 5)}\n30\n0.0\n40\n3.5\n100\nAcDbArc\n50\n${(i % 360).toFixed(1)}\n51\n${((i + 135) % 360).toFixed(1)}\n`)
        break
      case 7: case 8: {
        let vertices = ''
        for (let k = 0; k < 5; k++) vertices += `10\n${f(x + [0, 8, 8, 4, 0][k])}\n20\n${f(y + [0, 0, 6, 8.5, 6][k])}\n${k === 2 && i % 10 === 7 ? '42\n0.4142\n' : ''}`
        out.push(`${head('LWPOLYLINE', '轮廓')}100\nAcDbPolyline\n90\n5\n70\n1\n${vertices}`)
        break
      }
      default:
        out.push(`${head('TEXT', '标注')}100\nAcDbText\n10\n${f(x + 1)}\n20\n${f(y + 1)}\n30\n0.0\n40\n1.8\n1\nP-${i} Ø${(i % 90) + 10}\n100\nAcDbText\n`)
    }
  }
  out.push('0\nENDSEC\n0\nEOF\n')
  return out.join('')
}

/**
 * Writes the files the answers name. Each run gets its own bytes (a DWG one byte longer per run, a
 * DXF a comment after its end), so no run finds the drawing of an earlier one in the loader's cache,
 * as a user opening another drawing would not.
 */
export function writeDrawingFiles(folder, opts = {}) {
  const sources = new Map()
  for (const drawing of DRAWINGS) {
    if (drawing.corpus) {
      const source = path.join(corpusFolder, drawing.corpus)
      if (!fs.existsSync(source)) throw new Error(`corpus file ${source} absent: set TARNVALE_CORPUS`)
      sources.set(drawing.key, fs.readFileSync(source))
    } else {
      sources.set(drawing.key, Buffer.from(generatedDxf(drawing.entities)))
    }
  }
  for (let run = 0; run < runsOf(opts); run++) {
    for (const drawing of DRAWINGS) {
      const bytes = sources.get(drawing.key)
      const own = drawing.corpus ? Buffer.concat([bytes, Buffer.alloc(run + 1)]) : Buffer.concat([bytes, Buffer.from(`999\nrun ${run}\n`)])
      fs.writeFileSync(fileOf(folder, drawing, run), own)
    }
  }
  return sources
}

// --- the converter process, read from /proc ---

const commandOf = (pid) => readProc(pid, 'cmdline').split('\0')[0]

/** The host's children now (every thread's). */
function childrenOf(pid) {
  const tasks = (() => {
    try {
      return fs.readdirSync(`/proc/${pid}/task`)
    } catch {
      return []
    }
  })()
  return tasks.flatMap((tid) => readProc(pid, `task/${tid}/children`).split(' ').filter(Boolean).map(Number))
}

/**
 * Samples every few milliseconds until stopped: the peak resident memory of the host and of its web
 * processes, and when a converter process was first and last seen (its life, to a sample's length).
 */
function startSampling({ host, web }) {
  const state = { host: rssMiB(host), web: Math.max(0, ...web.map(rssMiB)), converter: null }
  let running = true
  const done = (async () => {
    while (running) {
      state.host = Math.max(state.host, rssMiB(host))
      for (const pid of web) state.web = Math.max(state.web, rssMiB(pid))
      const now = performance.now()
      if (childrenOf(host).some((pid) => path.basename(commandOf(pid)).startsWith('plintor'))) {
        state.converter ??= { first: now, last: now }
        state.converter.last = now
      }
      await sleep(4)
    }
  })()
  return async () => {
    running = false
    await done
    return state
  }
}

// --- driving the page ---

const SHOWN = (selector) => `const e = document.querySelector(${JSON.stringify(selector)}); return !!e && e.offsetParent !== null`

/** Makes sure a document's editor is shown: a blank document when the start page is up. */
async function ensureEditor(driver) {
  if (await driver.executeScript(SHOWN('.ce-ribbon'))) return
  await driver.executeScript('document.querySelector(\'[data-action="newDoc"]\').click()')
  await clickText(driver, '.el-message-box button', '空白新建')
  await driver.wait(() => driver.executeScript('return !!document.querySelector(".ce-ribbon") && document.querySelectorAll(".paper canvas").length > 0'), 30000, 'no editor')
  await closeLeftovers(driver)
}

/** Insert tab → 图纸 → 本地上传: the native dialog answers the next path. */
async function pickDrawing(driver) {
  await driver.executeScript('document.querySelector(".ce-ribbon__tab[data-tab=\\"insert\\"]").click()')
  await driver.wait(() => driver.executeScript(SHOWN('[data-command="insert-drawing"]')), 5000, 'no drawing button')
  await driver.executeScript('document.querySelector(\'[data-command="insert-drawing"]\').click()')
  await driver.wait(() => driver.executeScript(SHOWN('[data-command="insert-drawing-local"]')), 5000, 'no 本地上传 entry')
  await driver.executeScript('document.querySelector(\'[data-command="insert-drawing-local"]\').click()')
}

const sum = (list) => list.reduce((a, b) => a + b, 0)
const median = (list) => {
  const sorted = [...list].sort((a, b) => a - b)
  const mid = sorted.length >> 1
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2
}

/**
 * The road's parts from the page's steps: from the dialog's answer (the end of dialog:open) to the
 * frame that showed the drawing. Bridge: every host call's encoding, round trip and decoding, less
 * the converter's life inside the conversion's round trip.
 */
export function roadParts(steps, converterMs) {
  const answered = steps.find((s) => s.name === 'invoke:dialog:open')?.end
  const painted = steps.filter((s) => s.name === 'drawing:painted').at(-1)?.end
  if (answered === undefined || painted === undefined) throw new Error(`the road's steps are incomplete: ${steps.map((s) => s.name).join(', ')}`)
  const within = steps.filter((s) => s.start >= answered && s.end <= painted)
  const of = (name) => within.filter((s) => s.name === name)
  const calls = within.filter((s) => s.name.startsWith('invoke:'))
  const conversion = of('invoke:dwg_to_dxf')
  const converter = conversion.length > 0 ? converterMs ?? 0 : 0
  const painting = of('drawing:painted')
  const parts = {
    total: painted - answered,
    conversion: converter,
    bridge: sum(calls.map((s) => s.end - s.start)) - converter,
    bridgeCalls: calls.map((s) => `${s.name.slice(7)} ${(s.end - s.start).toFixed(0)} ms (round trip ${s.detail.roundTrip.toFixed(0)}, decode ${s.detail.decode.toFixed(0)}, ${(Math.max(s.detail.callChars, s.detail.answerChars) / 1e6).toFixed(1)} M chars)`),
    decode: sum(of('drawing:decode').map((s) => s.end - s.start)),
    parse: sum(of('drawing:parse').map((s) => s.end - s.start)),
    drawing: sum(of('drawing:render').map((s) => s.end - s.start)) + sum(painting.map((s) => s.end - s.start)),
    paintCanvas: sum(of('drawing:render').map((s) => s.end - s.start)),
    draws: painting.length,
    dxfChars: of('drawing:parse').at(-1)?.detail.size ?? 0,
  }
  // The rest: the page's own work between the steps (the picked file made a File, the dialog opened).
  parts.other = parts.total - parts.conversion - parts.bridge - parts.decode - parts.parse - parts.drawing
  return parts
}

/** Runs road 4 on a started app whose dialogs answer `dialogAnswers(folder, opts)` next. */
export async function measure(session, opts = {}) {
  const { driver } = session
  const folder = opts.folder ?? session.xdg.root
  const runs = runsOf(opts)
  writeDrawingFiles(folder, opts)
  await ensureEditor(driver)
  const { app, web } = appProcesses(session.xdg.root)
  if (!app || web.length === 0) throw new Error('the app\'s processes are not found under /proc')
  const processes = { host: app, web }
  const results = new Map(DRAWINGS.map((d) => [d.key, []]))
  const memory = new Map(DRAWINGS.map((d) => [d.key, { host: 0, web: 0 }]))
  const before = { host: rssMiB(processes.host), web: Math.max(...processes.web.map(rssMiB)) }
  for (let run = 0; run < runs; run++) {
    for (const drawing of DRAWINGS) {
      await driver.executeScript('window.__tarnvaleTimes.take()')
      const stop = startSampling(processes)
      await pickDrawing(driver)
      await driver.wait(
        () => driver.executeScript('return !!document.querySelector(\'canvas.range-picture:not([data-painted="0"])\') || document.querySelector(".range-error")?.textContent || false'),
        180_000,
        `${drawing.label}: the range dialog does not draw`,
      )
      const error = await driver.executeScript('return document.querySelector(".range-error")?.textContent ?? ""')
      if (error) throw new Error(`${drawing.label}: ${error}`)
      // The frame after the picture is recorded a frame later; a draw that follows at once (the view's
      // size observed) is part of the road.
      let steps = []
      await driver.wait(async () => {
        steps = steps.concat(await driver.executeScript('return window.__tarnvaleTimes.take()'))
        return steps.some((s) => s.name === 'drawing:painted')
      }, 10000, `${drawing.label}: no frame showed the drawing`)
      await sleep(500)
      steps = steps.concat(await driver.executeScript('return window.__tarnvaleTimes.take()'))
      const sampled = await stop()
      const parts = roadParts(steps, sampled.converter ? sampled.converter.last - sampled.converter.first : null)
      results.get(drawing.key).push(parts)
      const peak = memory.get(drawing.key)
      peak.host = Math.max(peak.host, sampled.host)
      peak.web = Math.max(peak.web, sampled.web)
      opts.log?.(`run ${run + 1}/${runs} ${drawing.label}: ${parts.total.toFixed(0)} ms (conversion ${parts.conversion.toFixed(0)}, bridge ${parts.bridge.toFixed(0)}, decode ${parts.decode.toFixed(0)}, parse ${parts.parse.toFixed(0)}, drawing ${parts.drawing.toFixed(0)} (painting the canvas ${parts.paintCanvas.toFixed(0)}) in ${parts.draws} draws, other ${parts.other.toFixed(0)})`)
      await driver.executeScript('document.querySelector(".range-cancel").click()')
      await driver.wait(() => driver.executeScript('return !document.querySelector(".drawing-range-dialog") || document.querySelector(".drawing-range-dialog").offsetParent === null'), 10000, 'the range dialog stays open')
      await closeLeftovers(driver)
    }
  }
  const figures = []
  for (const drawing of DRAWINGS) {
    const list = results.get(drawing.key)
    const m = (part) => median(list.map((r) => r[part]))
    const name = `road 4, ${drawing.label}`
    figures.push(
      { name: `${name}: answer to drawn`, value: m('total'), unit: 'ms', runs: list.length },
      { name: `${name}: host conversion`, value: m('conversion'), unit: 'ms' },
      { name: `${name}: bridge transfer`, value: m('bridge'), unit: 'ms' },
      { name: `${name}: decode`, value: m('decode'), unit: 'ms' },
      { name: `${name}: parse`, value: m('parse'), unit: 'ms' },
      { name: `${name}: parse rate`, value: median(list.map((r) => r.dxfChars / 1e3 / r.parse)), unit: 'MB/s' },
      { name: `${name}: drawing (render and first frame)`, value: m('drawing'), unit: 'ms' },
      { name: `${name}: drawing, of which painting the canvas`, value: m('paintCanvas'), unit: 'ms' },
      { name: `${name}: the page's other work`, value: m('other'), unit: 'ms' },
      { name: `${name}: peak resident memory, host`, value: memory.get(drawing.key).host, unit: 'MiB' },
      { name: `${name}: peak resident memory, web process`, value: memory.get(drawing.key).web, unit: 'MiB' },
    )
    opts.log?.(`${drawing.label}, last run's host calls: ${list.at(-1).bridgeCalls.join('; ')}`)
  }
  figures.push(
    { name: 'road 4: resident memory before, host', value: before.host, unit: 'MiB' },
    { name: 'road 4: resident memory before, web process', value: before.web, unit: 'MiB' },
  )
  return { figures }
}

export function printFigures(figures) {
  for (const f of figures) console.log(`${f.name}: ${f.unit === 'MB/s' ? f.value.toFixed(1) : f.value.toFixed(0)} ${f.unit}${f.runs ? ` (median of ${f.runs})` : ''}`)
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const runs = Number(process.argv[2] ?? DEFAULT_RUNS)
  const xdg = makeXdgFolders()
  const app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(dialogAnswers(xdg.root, { runs })) } })
  try {
    await app.driver.wait(() => app.driver.executeScript('return !!document.querySelector(".app-shell")'), 30000)
    await acceptThemeChoice(app.driver)
    const { figures } = await measure(app, { runs, log: (line) => console.error(line) })
    printFigures(figures)
  } finally {
    await app.close()
    xdg.remove()
  }
}
