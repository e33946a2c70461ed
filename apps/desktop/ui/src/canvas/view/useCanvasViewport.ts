// Which pages are near the viewport (they get a canvas and are painted), which page is active,
// scrolling, wheel zoom about the pointer, fitting, and going to a page.
import { computed, nextTick, onBeforeUnmount, onMounted, ref, watch, type Ref } from 'vue'
import { anchoredScroll, fitPageScale, fitWidthScale, RULER_ROOM, wheelScale } from '../canvasUnits'
import type { PageSheet } from '../PageSheets.vue'
import { aheadPageIndexes, visiblePageIndexes } from '../pageArrangement'
import { canvasStatusText } from '../statusText'
import { metricAt, nearestMetric, type MmPoint } from '../interaction/flowEntries'
import { createPageGlide } from '../interaction/pageGlide'
import type { CanvasModel } from './useCanvasModel'
import type { CanvasProps, DocCanvasEmit } from './docCanvasTypes'

/** The scroller's padding above the pages (px). */
export const SCROLL_PAD = 40

/**
 * What the rasters of the pages near the view may take together, and how many pages beyond the
 * visible ones are painted ahead in the scroll's direction while the page is idle (a raster of an
 * A4 page at 100 % takes about 14 MB): a scroll then meets pages already painted.
 */
export const RASTER_BUDGET_BYTES = 160 * 1024 * 1024
export const AHEAD_PAGES = 4

export interface ViewportInputs {
  scroller: Ref<HTMLElement | null>
  docArea: Ref<HTMLElement | null>
  visible: Ref<number[]>
  /** The pages painted ahead of the visible ones, nearest first. */
  ahead: Ref<number[]>
  /** The block whose page is active while it is open or selected. */
  ownBlockId: () => string | null | undefined
  /** Pages left the viewport's neighbourhood: they give up their paint. */
  retain: (kept: Set<number>) => void
  scheduleDraw: () => void
  /** Anything the visible pages depend on beyond the pages and the zoom. */
  paintKey: () => unknown[]
}

export function useCanvasViewport(model: CanvasModel, props: CanvasProps, emit: DocCanvasEmit, inputs: ViewportInputs) {
  const { metrics, k, containerWidth, containerHeight } = model
  const { scroller, visible, ahead } = inputs
  const scrollTop = ref(0)
  let direction: 1 | -1 = 1
  let lastTop = 0
  const activePageNo = ref(1)
  let pointerMm: MmPoint | null = null
  const activeMetric = computed(() => metrics.value.find((m) => m.page.pageNo === activePageNo.value) ?? metrics.value[0] ?? null)
  const sectionCount = computed(() => new Set(props.pages.map((p) => p.section)).size)
  const status = computed(() => canvasStatusText(activeMetric.value?.page ?? null, props.pages, sectionCount.value, props.isTemplate ?? false))
  // The same margins keep their object: the ruler is not drawn again for an edit that moves none.
  const rulerMargins = computed<{ top: number; right: number; bottom: number; left: number }>((previous) => {
    const p = activeMetric.value?.page
    const next = p ? { top: p.marginTop, right: p.marginRight, bottom: p.marginBottom, left: p.marginLeft } : { top: 15, right: 15, bottom: 15, left: 15 }
    return previous && previous.top === next.top && previous.right === next.right && previous.bottom === next.bottom && previous.left === next.left ? previous : next
  })
  /** The metrics of the pages near the view (those that have rasters): marks on the others are never seen. */
  const shownMetrics = computed(() => visible.value.map((i) => metrics.value[i]).filter((m) => m !== undefined))
  const shownPageNos = computed<ReadonlySet<number>>((previous) => {
    const next = new Set([...shownMetrics.value, ...ahead.value.map((i) => metrics.value[i]).filter((m) => m !== undefined)].map((m) => m.page.pageNo))
    return previous && previous.size === next.size && [...next].every((n) => previous.has(n)) ? previous : next
  })
  // The sheets change only when a page is added, removed, moved or resized, or the zoom changes.
  const sheets = computed<PageSheet[]>((previous) => {
    const next = metrics.value.map((m) => ({
      pageNo: m.page.pageNo,
      style: `left:${m.leftMm * k.value + RULER_ROOM}px;top:${m.topMm * k.value}px;width:${m.page.w * k.value}px;height:${m.page.h * k.value}px`,
    }))
    const same = previous && previous.length === next.length && previous.every((s, i) => s.pageNo === next[i].pageNo && s.style === next[i].style)
    return same ? previous : next
  })

  function updateVisible() {
    const el = scroller.value
    if (!el) return
    if (el.scrollTop !== lastTop) direction = el.scrollTop > lastTop ? 1 : -1
    lastTop = el.scrollTop
    const next = visiblePageIndexes(metrics.value, k.value, el.scrollTop, el.clientHeight, SCROLL_PAD)
    const beyond = aheadPageIndexes(metrics.value, next, direction, k.value, RASTER_BUDGET_BYTES, AHEAD_PAGES)
    // Rasters of pages neither near the view nor ahead of it are given back.
    inputs.retain(new Set([...next, ...beyond].map((i) => metrics.value[i].page.pageNo)))
    const same = (a: number[], b: number[]) => a.length === b.length && a.every((v, i) => v === b[i])
    if (!same(next, visible.value)) visible.value = next
    if (!same(beyond, ahead.value)) ahead.value = beyond
    inputs.scheduleDraw()
  }

  /** The page of the edited block, else of the primary selection, else under the pointer, else the most visible. */
  function activeCandidate() {
    const own = model.entryOf(inputs.ownBlockId())
    if (own) return metrics.value.find((m) => m.page === own.page) ?? null
    if (pointerMm) return metricAt(metrics.value, pointerMm) ?? nearestMetric(metrics.value, pointerMm)
    return null
  }

  const glide = createPageGlide()

  function updateActive() {
    const el = scroller.value
    if (!el || metrics.value.length === 0) return
    if (glide.held(el.scrollTop, el.scrollHeight - el.clientHeight) !== null) return
    const candidate = activeCandidate()
    let best = candidate ?? metrics.value[0]
    if (!candidate) {
      let bestShown = -1
      for (const m of metrics.value) {
        const top = SCROLL_PAD + m.topMm * k.value - el.scrollTop
        const shown = Math.min(el.clientHeight, top + m.page.h * k.value) - Math.max(0, top)
        if (shown > bestShown) {
          bestShown = shown
          best = m
        }
      }
    }
    if (best.page.pageNo !== activePageNo.value) {
      activePageNo.value = best.page.pageNo
      emit('active-change', best.page.pageNo, best.page.section)
    }
  }

  /** The pointer moved over the pages (null: it left them); the active page may follow it. */
  function pointerAt(p: MmPoint | null) {
    pointerMm = p
    updateActive()
  }

  function onScroll() {
    scrollTop.value = scroller.value?.scrollTop ?? 0
    updateVisible()
    updateActive()
  }

  let wheelSeq = 0
  function onWheel(event: WheelEvent) {
    if (!event.ctrlKey) return
    event.preventDefault()
    const next = wheelScale(props.scale, event.deltaY)
    const area = inputs.docArea.value
    if (next === null || !area) return
    const rect = area.getBoundingClientRect()
    const mm = { x: (event.clientX - rect.left) / k.value, y: (event.clientY - rect.top) / k.value }
    const seq = ++wheelSeq
    const { clientX, clientY } = event
    emit('update:scale', next)
    void nextTick(() => {
      const el = scroller.value
      const moved = inputs.docArea.value?.getBoundingClientRect()
      if (seq !== wheelSeq || !el || !moved) return
      const target = anchoredScroll(mm, next, { x: clientX - moved.left, y: clientY - moved.top }, { left: el.scrollLeft, top: el.scrollTop })
      el.scrollLeft = target.left
      el.scrollTop = target.top
    })
  }

  function fitCanvas() {
    emit('update:scale', fitWidthScale(containerWidth.value, model.widestMm.value))
  }

  let fitted = false
  function fitTemplateOnce() {
    if (fitted || !props.isTemplate || props.pages.length === 0 || containerWidth.value <= 0) return
    fitted = true
    emit('update:scale', fitPageScale(containerWidth.value, containerHeight.value, model.widestMm.value, model.tallestMm.value))
  }

  function gotoPage(pageNo: number) {
    const m = metrics.value.find((x) => x.page.pageNo === pageNo)
    const el = scroller.value
    if (!m || !el) return
    activePageNo.value = pageNo
    emit('active-change', pageNo, m.page.section)
    const top = m.topMm * k.value
    glide.start(pageNo, top)
    el.scrollTo({ top, behavior: 'smooth' })
  }

  watch(
    () => [props.pages, props.paintTick, props.scale, props.pageView, containerWidth.value, props.selectedId, model.zOf.value, ...inputs.paintKey()],
    () => nextTick(() => {
      updateVisible()
      updateActive()
      fitTemplateOnce()
    }),
  )

  let observer: ResizeObserver | null = null
  onMounted(() => {
    const el = scroller.value
    if (!el) return
    const measure = () => {
      containerWidth.value = el.clientWidth
      containerHeight.value = el.clientHeight
    }
    measure()
    if (typeof ResizeObserver === 'function') {
      observer = new ResizeObserver(measure)
      observer.observe(el)
    }
    el.addEventListener('wheel', onWheel, { passive: false })
    updateVisible()
    fitTemplateOnce()
  })
  onBeforeUnmount(() => {
    observer?.disconnect()
    scroller.value?.removeEventListener('wheel', onWheel)
  })

  /** The visible scroll area in pixels, or null before it is measured. */
  const viewSize = () => (containerWidth.value > 0 ? { width: containerWidth.value, height: containerHeight.value } : null)

  return { scrollTop, activeMetric, status, rulerMargins, shownMetrics, shownPageNos, sheets, updateVisible, pointerAt, onScroll, fitCanvas, gotoPage, viewSize }
}
