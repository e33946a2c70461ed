// Paginates a generated 200-page document and reports the time per page.
// Run from apps/desktop/ui:  node bench/paginate.bench.mjs [rounds]
// Rich text is parsed with the DOM emulation's parser and measured with the
// no-canvas metric, so the figures cover pagination itself, not a browser.
import { Window } from 'happy-dom'
import { importSources } from './sourceBundle.mjs'

const rounds = Number(process.argv[2] ?? 20)

globalThis.DOMParser = new Window().DOMParser

const { paginate, clearMeasureCaches, estimateMeasurer, setTextMeasurer, normaliseDocument } = await importSources(`
  export { paginate, clearMeasureCaches } from './layout/pagination'
  export { estimateMeasurer, setTextMeasurer } from './layout/textMeasurer'
  export { normaliseDocument } from './model/documentNormalise'
`)
setTextMeasurer(estimateMeasurer)

/** One section of ten pages: flowing rich text and tables, floating shapes, a header and footer. */
function section(index) {
  const blocks = []
  let y = 20
  for (let page = 0; page < 10; page++) {
    for (let row = 0; row < 6; row++) {
      blocks.push({
        id: `t${index}-${page}-${row}`,
        kind: 'text',
        layout: 'flow',
        x: 20,
        y,
        w: 120,
        padding: 1,
        text: `<span style="font-weight:bold">工序${page * 6 + row + 1}</span>：粗车外圆至Φ${50 + row}，留余量0.5mm，<span style="color:#c00">表面粗糙度Ra3.2</span>，检验合格后转下道工序。`,
      })
      blocks.push({ id: `n${index}-${page}-${row}`, kind: 'text', layout: 'flow', x: 150, y: y + 0.5, text: `备注${row}` })
      y += 14
    }
    blocks.push({
      id: `g${index}-${page}`,
      kind: 'table',
      layout: 'flow',
      x: 20,
      y,
      w: 240,
      h: 40,
      rows: Array.from({ length: 8 }, (_, r) => ['序号', '工步内容', '设备', '工装'].map((c) => `${c}${r}`)),
    })
    y += 60
    blocks.push({ id: `s${index}-${page}`, kind: 'shape', layout: 'float', x: 250, y: page * 210 + 30, w: 20, h: 20, rotation: page * 10 })
  }
  blocks.push({ id: `h${index}`, kind: 'text', headerFooterArea: 'header', x: 0, y: -10, w: 80, text: '第{{quon:sectionPageNo}}页 共{{quon:sectionPages}}页' })
  return { name: `第${index + 1}节`, margin: 15, header: '&n-&p/&P', footer: '工艺规程', blocks }
}

const doc = normaliseDocument({ title: 'bench', paper: 'A4L', pages: Array.from({ length: 20 }, (_, i) => section(i)) })
const first = paginate(doc)

function time(label, before) {
  const samples = []
  for (let i = 0; i < rounds; i++) {
    before()
    const start = process.hrtime.bigint()
    paginate(doc)
    samples.push(Number(process.hrtime.bigint() - start) / 1e6)
  }
  samples.sort((a, b) => a - b)
  const median = samples[Math.floor(samples.length / 2)]
  console.log(`${label}: ${median.toFixed(1)} ms per run, ${(median / first.pages.length).toFixed(3)} ms per page (median of ${rounds})`)
}

console.log(`document: ${doc.pages.length} sections, ${first.pages.length} pages`)
time('cold caches', clearMeasureCaches)
time('warm caches', () => {})
