// Which shapes the shape layer draws and where, and which shape gets the direct-edit handles.
import type { BlockRecord } from '../../model/types'
import { frameTransform } from '../blocks/frameStyle'
import { entryBox, type FlowEntry } from '../interaction/flowEntries'
import type { ShapeLayerItem } from './QuonShapeLayer.vue'

export interface ShapeLayerInput {
  entries: readonly FlowEntry[]
  /** The pages currently shown (the others draw nothing). */
  shownPages: ReadonlySet<unknown>
  /** Blocks being dragged or edited in place. */
  hidden: ReadonlySet<string>
  /** The primary selection when it is the only one. */
  activeId: string | null
  preview: { id: string; patch: Partial<BlockRecord> } | null
  /** Pixels per millimetre. */
  k: number
  scale: number
  zOf: (b: BlockRecord) => number
  modelBlock: (id: string) => BlockRecord | null
}

export function shapeLayerItems(input: ShapeLayerInput): ShapeLayerItem[] {
  const items: ShapeLayerItem[] = []
  const seen = new Set<string>()
  for (const e of input.entries) {
    // The shown pages first: the blocks of the others are not read at all.
    if (!input.shownPages.has(e.page)) continue
    const laid = e.lb.block
    if (laid.kind !== 'shape' || input.hidden.has(laid.id)) continue
    const key = `${e.page.pageNo}:${laid.id}`
    if (seen.has(key)) continue
    seen.add(key)
    const own = input.modelBlock(laid.id) ?? laid
    const preview = input.preview?.id === laid.id ? input.preview.patch : null
    const block = preview ? { ...own, ...preview } : own
    const box = entryBox(e)
    // A preview moves the box as the model would: by its change of origin and size.
    const x = box.x + (preview && typeof preview.x === 'number' ? preview.x - (own.x ?? 0) : 0)
    const y = box.y + (preview && typeof preview.y === 'number' ? preview.y - (own.y ?? 0) : 0)
    const w = preview && typeof preview.w === 'number' ? preview.w : box.w
    const h = preview && typeof preview.h === 'number' ? preview.h : box.h
    const style: Record<string, string | number> = {
      left: `${x * input.k}px`,
      top: `${y * input.k}px`,
      width: `${w * input.k}px`,
      height: `${h * input.k}px`,
      zIndex: input.zOf(laid),
    }
    const transform = frameTransform(block)
    if (transform) style.transform = transform
    items.push({
      key,
      section: e.section,
      block,
      widthPx: w * input.k,
      heightPx: h * input.k,
      scale: input.scale,
      active: input.activeId === laid.id && laid.locked !== true,
      style,
    })
  }
  return items
}

/** The shape that shows handles: the only selected block, an unlocked shape, while nothing else runs. */
export function shapeHandleTarget(
  entries: readonly FlowEntry[],
  state: { selectedId: string | null; selectedCount: number; blocked: boolean },
): FlowEntry | null {
  if (!state.selectedId || state.selectedCount > 1 || state.blocked) return null
  const entry = entries.find((e) => e.lb.block.id === state.selectedId)
  if (!entry || entry.lb.block.kind !== 'shape' || entry.lb.block.locked === true) return null
  return entry
}
