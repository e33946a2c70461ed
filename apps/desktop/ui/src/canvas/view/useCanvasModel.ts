// What the canvas's modules read of the laid-out document: the page arrangement at the current
// zoom, the flow entries, the stacking order, the model blocks, and the scopes hit tests run in.
import { computed, ref, toRaw, type Ref } from 'vue'
import type { BlockRecord } from '../../model/types'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { richPlainText } from '../../richtext'
import { documentZOrder } from '../../painter'
import { pxPerMm, RULER_ROOM } from '../canvasUnits'
import { arrangePages, contentSize } from '../pageArrangement'
import type { ClickScope } from '../interaction/clicks'
import { flowEntries, pageEntries, type FlowEntry, type MmPoint } from '../interaction/flowEntries'
import type { HitScope } from '../interaction/hitTest'
import type { PageWorld } from '../gestures/pageGesture'
import type { CanvasProps } from './docCanvasTypes'

// A laid-out page never changes (a page laid out again is a new one), so the bottom of its
// floating blocks is found once per page: a key press reads the blocks of the page it changed.
const floatBottoms = new WeakMap<PageRecord, number>()
function lowestFloatOn(page: PageRecord): number {
  let low = floatBottoms.get(page)
  if (low === undefined) {
    low = -Infinity
    for (const lb of page.blocks) if (lb.block.layout === 'float') low = Math.max(low, lb.y + lb.h)
    floatBottoms.set(page, low)
  }
  return low
}

// A page's entries by block id, the first of an id winning. Ids are read from the blocks
// themselves, not followed: a laid-out page never changes, and a block that comes, goes or takes
// another id is laid out on a new page.
const idIndexes = new WeakMap<readonly FlowEntry[], Map<string, FlowEntry>>()
function entriesById(entries: readonly FlowEntry[]): Map<string, FlowEntry> {
  let byId = idIndexes.get(entries)
  if (!byId) {
    byId = new Map()
    for (const e of entries) {
      const id = toRaw(e.lb.block).id
      if (!byId.has(id)) byId.set(id, e)
    }
    idIndexes.set(entries, byId)
  }
  return byId
}

export function useCanvasModel(props: CanvasProps, docArea: Ref<HTMLElement | null>) {
  const containerWidth = ref(0)
  const containerHeight = ref(0)
  const k = computed(() => pxPerMm(props.scale))
  const metrics = computed(() => arrangePages(props.pages, props.pageView ?? 'single', containerWidth.value / k.value))
  const widestMm = computed(() => Math.max(1, ...props.pages.map((p) => p.w)))
  const tallestMm = computed(() => Math.max(1, ...props.pages.map((p) => p.h)))
  const lowestFloat = computed(() => {
    let low = 0
    for (const m of metrics.value) low = Math.max(low, m.topMm + lowestFloatOn(m.page))
    return low
  })
  const size = computed(() => contentSize(metrics.value, lowestFloat.value))
  const entries = computed(() => flowEntries(metrics.value))
  const zOf = computed(() => {
    const own = props.zOrder
    if (own) return (b: BlockRecord) => own[b.id] ?? 0
    return props.doc ? documentZOrder(props.doc) : () => 0
  })

  // The document's blocks by id, the first of an id winning; built again only when a block list or
  // an id changes, so looking a block up while typing reads nothing of the others.
  const blocksById = computed(() => {
    const byId = new Map<string, BlockRecord>()
    for (const section of props.doc?.pages ?? []) for (const b of section.blocks) if (!byId.has(b.id)) byId.set(b.id, b)
    return byId
  })
  const modelBlock = (id: string): BlockRecord | null => blocksById.value.get(id) ?? null
  /** The first entry of a block id, page after page (each page's entries indexed once). */
  const entryOf = (id: string | null | undefined): FlowEntry | null => {
    if (!id) return null
    for (const m of metrics.value) {
      const found = entriesById(pageEntries(m)).get(id)
      if (found) return found
    }
    return null
  }

  function refTextOf(block: BlockRecord): string {
    const entry = props.refs?.refs?.[block.id]
    if (!entry) return ''
    if (entry.resolved === false) return '未解析'
    const text = entry.text || entry.name || ''
    return entry.source === 'block' ? richPlainText(text) : text
  }

  /** A client position in document-area mm. */
  function toMm(event: { clientX: number; clientY: number }): MmPoint {
    const rect = docArea.value?.getBoundingClientRect()
    if (!rect) return { x: 0, y: 0 }
    return { x: (event.clientX - rect.left - RULER_ROOM) / k.value, y: (event.clientY - rect.top) / k.value }
  }

  const hitScope = (): HitScope => ({
    doc: props.doc,
    headerFooterEditing: props.headerFooterEditing ?? null,
    headerFooterSection: props.headerFooterSection ?? null,
    activeGroupPath: props.activeGroupPath ?? [],
    zOf: zOf.value,
  })
  const clickScope = (): ClickScope => ({ ...hitScope(), isTemplate: props.isTemplate ?? false, selectedIds: props.selectedIds ?? [] })
  const world = (): PageWorld => ({ doc: props.doc, entries: entries.value, metrics: metrics.value, activeGroupPath: props.activeGroupPath ?? [], pxPerMm: k.value })
  const px = (mm: number) => mm * k.value

  return { containerWidth, containerHeight, k, px, metrics, widestMm, tallestMm, size, entries, zOf, modelBlock, entryOf, refTextOf, toMm, hitScope, clickScope, world }
}

export type CanvasModel = ReturnType<typeof useCanvasModel>
