// Times the editor's own part of a key press outside the web view: a text typed into the process
// text of page 150 of the real-app benchmark's 200-page document, from the text patch until the
// pages are laid out again and every watcher has run (the data fields, the undo step). Under the
// DOM emulation, whose parser is slower than a browser's; no painting.
// Run from apps/desktop/ui:  node bench/keypress.bench.mjs [keys]
import { Window } from 'happy-dom'
import { benchDocument } from './benchDocument.mjs'
import { importSources } from './sourceBundle.mjs'

const keys = Number(process.argv[2] ?? 50)

const win = new Window()
for (const name of ['window', 'document', 'DOMParser', 'navigator', 'HTMLElement', 'Node', 'Element']) globalThis[name] = name === 'window' ? win : win[name]

const TV = await importSources(
  `
  export { normaliseDocument } from './model/documentNormalise'
  export { editorLayout } from './editor/editorHooks'
  export { createQuonEditor } from './editor/editorInstance'
  export { setEditorNotifier } from './editor/notify'
  export { estimateMeasurer, setTextMeasurer } from './layout/textMeasurer'
  export { nextTick } from 'vue'
`,
  {
    define: { 'process.env.NODE_ENV': '"production"', __VUE_OPTIONS_API__: 'true', __VUE_PROD_DEVTOOLS__: 'false', __VUE_PROD_HYDRATION_MISMATCH_DETAILS__: 'false' },
    // The editor's state needs none of its views or styles.
    plugins: [{ name: 'no-views', setup: (b) => {
      b.onResolve({ filter: /\.(vue|css)$/ }, (a) => ({ path: a.path, namespace: 'no-view' }))
      b.onLoad({ filter: /.*/, namespace: 'no-view' }, () => ({ contents: 'export default {}', loader: 'js' }))
    } }],
  },
)
TV.setTextMeasurer(TV.estimateMeasurer)
TV.setEditorNotifier(() => {})

const doc = TV.normaliseDocument(benchDocument(20, { md5: 'drawing', imageMd5: 'preview' }).large)
const editor = TV.createQuonEditor({ initialDoc: doc }, { dirtyChange() {}, close() {} }, { layout: TV.editorLayout })
await editor.load()
editor.activate()
const ctx = editor.context
const page = ctx.pages.value.find((p) => p.pageNo === 150)
const target = page.blocks.find((b) => b.block.id.startsWith('text-')).block.id
const samples = []
for (let i = 0; i < keys; i++) {
  const started = performance.now()
  const block = ctx.doc.value.pages[page.section].blocks.find((b) => b.id === target)
  editor.gestures.patch(page.section, target, { text: block.text.replace('</p>', 'a</p>') })
  await TV.nextTick()
  void ctx.pages.value.length
  await TV.nextTick()
  samples.push(performance.now() - started)
}
editor.dispose()
samples.sort((a, b) => a - b)
console.log(`document: ${ctx.pages.value.length} pages; ${keys} keys typed on page 150`)
console.log(`editor part of a key press: median ${samples[samples.length >> 1].toFixed(1)} ms, 95th percentile ${samples[Math.ceil(samples.length * 0.95) - 1].toFixed(1)} ms`)
