// What the drawings test loads into the running tarnvale page: the range dialog and the drawing
// viewer from the sources, wired to the real host through the desktop adapter's asset commands.
import ElementPlus from 'element-plus'
import { createApp, h, nextTick, ref, type App } from 'vue'
import DrawingRangeDialog, { type DrawingSelection } from '../src/drawing/DrawingRangeDialog.vue'
import OfflineDrawingViewer from '../src/drawing/OfflineDrawingViewer.vue'
import { setEditorServices } from '../src/editor/serviceAdapter'
import { createDesktopAdapter } from '../src/files/desktopAdapter'
import type { DesktopFileService } from '../src/files/desktopFileService'
import { drawingExtent } from '../src/drawing/drawingView'
import { loadDrawing } from '../src/drawing/loadDrawing'
import { invoke } from '../src/host'

// Only the asset commands of the adapter are used here; they need no file service.
const adapter = createDesktopAdapter({ invoke, service: {} as DesktopFileService, builtInDocAttrs: () => [] })
setEditorServices(adapter)

const mounted: App[] = []
const unmountErrors: string[] = []

function host(id: string, style: Partial<CSSStyleDeclaration> = {}) {
  const element = document.createElement('div')
  element.id = id
  Object.assign(element.style, style)
  document.body.appendChild(element)
  return element
}

declare global {
  interface Window {
    __drawings: typeof api
  }
}

const api = {
  /** Stores bytes (Base64) in the real asset store; gives the asset key. */
  async store(base64: string): Promise<string> {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))
    return adapter.uploadAsset!(new Blob([bytes]))
  },
  /** Reads an asset back as Base64. */
  async read(md5: string): Promise<string> {
    const blob = await adapter.loadAsset!(md5)
    const bytes = new Uint8Array(await blob!.arrayBuffer())
    let binary = ''
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000))
    return btoa(binary)
  },
  /** The extent of the drawing stored under `md5`, as the loader reads it (through the converter for a DWG). */
  async extent(md5: string) {
    return drawingExtent(await loadDrawing(md5))
  },
  /** Opens the range dialog; its confirmed selections collect in `confirmed`, its open state in `open`. */
  async openDialog(props: Record<string, unknown>) {
    // Mounted closed and then opened, as an editor keeps it.
    const open = ref(false)
    const state = { confirmed: [] as DrawingSelection[], open }
    const app = createApp({
      render: () =>
        h(DrawingRangeDialog, {
          ...props,
          modelValue: open.value,
          'onUpdate:modelValue': (value: boolean) => (open.value = value),
          onConfirm: (selection: DrawingSelection) => state.confirmed.push(selection),
        }),
    }).use(ElementPlus)
    app.mount(host(`range-host-${mounted.length}`))
    mounted.push(app)
    ;(window as unknown as { __range: typeof state }).__range = state
    await nextTick()
    open.value = true
  },
  /** Shows the viewer in a fixed box at the top left of the page. */
  openViewer(props: Record<string, unknown>, width: number, height: number) {
    const app = createApp({ render: () => h(OfflineDrawingViewer, props) })
    app.mount(host('viewer-host', { position: 'fixed', left: '0px', top: '0px', width: `${width}px`, height: `${height}px`, zIndex: '5000', background: '#fff' }))
    mounted.push(app)
  },
  unmountErrors,
  closeAll() {
    for (const app of mounted.splice(0)) {
      try {
        app.unmount()
      } catch (error) {
        unmountErrors.push(String(error))
      }
    }
    document.querySelectorAll('[id^="range-host-"], #viewer-host').forEach((e) => e.remove())
  },
}

window.__drawings = api
