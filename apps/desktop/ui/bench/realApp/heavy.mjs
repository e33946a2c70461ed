// Road 9: a document of about 100 MB of pictures and drawings (noisy photographs as JPEG, large
// DXF drawings), written once through the app's own file code, then each round opened through
// the start page's "打开" until its visible pages are painted, saved with Ctrl+S until "已保存。",
// closed, and read and decoded without layout (the file road alone: read, unseal, unzip, decode,
// assets stored). The open is the time until the last render of a page on screen once painting has
// been quiet for 1 s (its pictures drawn); the time until painting is quiet, which also counts the
// pages painted ahead of the view, stands beside it. The rates are package bytes (the file's size)
// a second; the shares are the page's own records of each step (host calls: their encoding, round
// trip and decoding).
import fs from 'node:fs'
import path from 'node:path'

export const road = 9
export const title = 'a document of about 100 MB of pictures and drawings: open, save, and read+decode without layout'
// The aims (the bench's targets are upper bounds, so they are given as times): save and open at
// 50 MB/s or more, open within 1.5 times the read+decode.
export const targets = { 'heavy open / read+decode': 1.5 }

const FILE = '重文档.tv'
export const dialogAnswers = (folder) => [path.join(folder, FILE)]

// In the page: the pictures and drawings stored as assets and the document written to arguments[0].
const WRITE_HEAVY = `
const f = window.__benchFixture
const [file, pictures, drawings] = arguments
return (async () => {
  const canvas = document.createElement('canvas')
  canvas.width = 4000
  canvas.height = 3000
  const c = canvas.getContext('2d')
  const blocks = []
  let bytes = 0
  for (let n = 0; n < pictures; n++) {
    const image = c.createImageData(canvas.width, canvas.height)
    const px = image.data
    let seed = 12345 + n
    for (let i = 0; i < px.length; i += 4) {
      seed = (seed * 1103515245 + 12345) >>> 0
      px[i] = seed & 255; px[i + 1] = (seed >>> 8) & 255; px[i + 2] = (seed >>> 16) & 255; px[i + 3] = 255
    }
    c.putImageData(image, 0, 0)
    const data = new Uint8Array(await (await new Promise((resolve) => canvas.toBlob(resolve, 'image/jpeg', 0.9))).arrayBuffer())
    bytes += data.length
    const md5 = await f.invoke('asset_write', { data })
    blocks.push({ id: 'photo-' + n, kind: 'image', layout: 'float', x: 20, y: n * 210 + 30, w: 160, h: 120, image: { md5, name: '照片' + n + '.jpg', crop: null } })
  }
  const small = document.createElement('canvas')
  small.width = 300
  small.height = 200
  small.getContext('2d').strokeRect(10, 10, 280, 180)
  const preview = await f.invoke('asset_write', { data: new Uint8Array(await (await new Promise((resolve) => small.toBlob(resolve, 'image/png'))).arrayBuffer()) })
  for (let n = 0; n < drawings; n++) {
    const lines = ['  0\\nSECTION\\n  2\\nENTITIES\\n']
    for (let i = 0; i < 250000; i++) lines.push('  0\\nLINE\\n  8\\n0\\n 10\\n' + (i % 400) + '.125\\n 20\\n' + Math.floor(i / 400) + '.5\\n 11\\n' + ((i * 7) % 400) + '.75\\n 21\\n' + ((i * 13) % 300) + '.25\\n')
    lines.push('  0\\nENDSEC\\n  0\\nEOF\\n')
    const data = new TextEncoder().encode(lines.join(''))
    bytes += data.length
    const md5 = await f.invoke('asset_write', { data })
    blocks.push({ id: 'drawing-' + n, kind: 'drawing', layout: 'float', x: 190, y: n * 210 + 30, w: 90, h: 60, drawing: { md5, name: '图' + n + '.dxf', window: null, style: 'light', quality: 2, imageMd5: preview } })
  }
  const pages = Math.max(pictures, drawings)
  const doc = { title: '重文档', paper: 'A4L', pages: [{ role: 'content', name: '图片', pageNames: Array(pages).fill(''), blocks }] }
  await f.desktopFiles.writeDocumentFile(file, f.normaliseDocument(doc), 'doc', null)
  return bytes
})().catch((e) => String(e && e.stack || e))
`

// In the page: the numbers of the pages on screen in the document's scroller now.
const PAGES_ON_SCREEN = `
const scroller = document.querySelector('.document-pane .canvas-scroller')
if (!scroller) return []
const view = scroller.getBoundingClientRect()
return [...scroller.querySelectorAll('.paper')].filter((p) => {
  const r = p.getBoundingClientRect()
  return r.bottom > view.top && r.top < view.bottom && r.right > view.left && r.left < view.right
}).map((p) => Number(p.dataset.page))
`
// In the page: where the first pages sit against the scroller (for the verbose log).
const PAGE_PLACES = `
const scroller = document.querySelector('.document-pane .canvas-scroller')
if (!scroller) return ''
const view = scroller.getBoundingClientRect()
const places = [...scroller.querySelectorAll('.paper')].slice(0, 3).map((p) => { const r = p.getBoundingClientRect(); return 'p' + p.dataset.page + ' ' + Math.round(r.top - view.top) + '..' + Math.round(r.bottom - view.top) })
return 'scroller 0..' + Math.round(view.height) + ', ' + places.join(', ')
`

/** When the pages on screen were last rendered (their pictures drawn), on the page's clock; null when none was. */
function visiblePainted(steps, onScreen) {
  const shown = new Set(onScreen)
  const renders = steps.filter((s) => s.name === 'paint:scene' && shown.has(s.detail?.page))
  return renders.length > 0 ? Math.max(...renders.map((s) => s.end)) : null
}

// In the page: the file road alone, timed.
const READ_ONLY = `
const f = window.__benchFixture
return (async () => {
  const t0 = performance.now()
  const opened = await f.desktopFiles.readDocumentFile(arguments[0])
  return { ms: performance.now() - t0, blocks: opened.doc.pages.flatMap((s) => s.blocks).length }
})().catch((e) => String(e && e.stack || e))
`

/** Milliseconds per step name over the records taken (host calls split into their parts). */
function shares(steps) {
  const out = {}
  const add = (name, ms) => (out[name] = (out[name] ?? 0) + ms)
  for (const s of steps) {
    if (s.name.startsWith('invoke:')) {
      add(`${s.name} round trip`, s.detail.roundTrip)
      add('bridge encode+decode in the page', s.detail.encode + s.detail.decode)
    } else add(s.name, s.end - s.start)
  }
  return out
}

let written = null

export async function measure(session, opts) {
  const { js, waitFor } = session
  const file = path.join(opts.folder, FILE)
  if (written === null) {
    const made = await js(WRITE_HEAVY, file, 10, 2)
    if (typeof made !== 'number') throw new Error(`the heavy document was not written: ${made}`)
    written = made
  }
  const size = fs.statSync(file).size
  const mb = size / 1e6
  // Open through the start page, as road 1 does.
  await session.closeTabs()
  await js('window.__tarnvaleTimes.take()')
  const before = await session.lastDraw()
  const t0 = await js('const t = performance.now(); document.querySelector("[data-action=\\"openDoc\\"]").click(); return t')
  await waitFor(`return window.__tarnvaleAutomation.lastDraw().count > ${before.count} && document.querySelectorAll('.document-pane .paper').length > 0`, 120000)
  const last = await session.paintsSettled({ timeout: 120000 })
  const quietMs = last.at - t0
  const onScreen = await js(PAGES_ON_SCREEN)
  const openSteps = await js('return window.__tarnvaleTimes.take()')
  const painted = visiblePainted(openSteps, onScreen)
  if (painted === null) throw new Error(`no render of the pages on screen (${onScreen.join(', ')}) was recorded`)
  const openMs = painted - t0
  if (opts.log) opts.log(`heavy open: pages against the scroller (px) ${await js(PAGE_PLACES)}`)
  opts.log?.(`heavy open, from the click (ms; pages on screen ${onScreen.join(', ')}): ${openSteps.map((s) => `${s.name}${s.detail?.page ? ` p${s.detail.page}` : ''} ${Math.round(s.start - t0)}-${Math.round(s.end - t0)}`).join(', ')}`)
  const openShares = shares(openSteps)
  await js('window.__tarnvaleTimes.take()')
  const saveMs = await session.timeSave()
  const saveShares = shares(await js('return window.__tarnvaleTimes.take()'))
  await session.closeTabs()
  const read = await js(READ_ONLY, file)
  if (typeof read !== 'object') throw new Error(`the heavy document was not read: ${read}`)
  await js('window.__tarnvaleTimes.take()')
  const figures = {
    'heavy package MB': mb,
    'heavy assets MB': written / 1e6,
    'heavy open ms': openMs,
    'heavy open MB/s': mb / (openMs / 1000),
    'heavy read+decode ms': read.ms,
    'heavy open / read+decode': openMs / read.ms,
    'heavy open until painting is quiet ms': quietMs,
    'heavy open until painting is quiet / read+decode': quietMs / read.ms,
    'heavy save ms': saveMs,
    'heavy save MB/s': mb / (saveMs / 1000),
  }
  for (const [name, ms] of Object.entries(openShares)) figures[`heavy open: ${name} ms`] = ms
  for (const [name, ms] of Object.entries(saveShares)) figures[`heavy save: ${name} ms`] = ms
  return { figures }
}
