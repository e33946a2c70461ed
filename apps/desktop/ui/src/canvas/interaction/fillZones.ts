// Template design mode marks where a filled document may be typed into ("fill zones") and where
// blocks may be placed ("place zones").
import type { BlockRecord, FillType } from '../../model/types'
import { tableGeometry } from '../../painter/tableGeometry'
import { cellSpanAt } from '../../table'
import { entryBox, isGroupBlock, type FlowEntry, type MmBox } from './flowEntries'

const FILL_KIND_LABELS: Record<FillType, string> = { rich: '富文本', text: '纯文本', number: '数值', date: '日期', form: '表单' }
const PLACE_LABEL = '可放置图元'

/** A fill kind's label; any other or missing kind counts as rich text. */
export function fillKindLabel(kind: unknown): string {
  return FILL_KIND_LABELS[(typeof kind === 'string' && kind in FILL_KIND_LABELS ? kind : 'rich') as FillType]
}

/** The label inside a zone, without the leading "富" of rich text. */
const zoneKindLabel = (kind: unknown) => fillKindLabel(kind).replace(/^富/, '')

export interface FillZone extends MmBox {
  kind: 'fill' | 'place'
  label: string
  /** Where the label sits: place zones always at the bottom right. */
  alignX: 'left' | 'center' | 'right'
  alignY: 'top' | 'middle' | 'bottom'
}

const fillLabel = (kind: unknown, place: boolean) => `✎ ${zoneKindLabel(kind)}${place ? ' · ' + PLACE_LABEL : ''}`

function alignmentOf(b: BlockRecord): Pick<FillZone, 'alignX' | 'alignY'> {
  const table = b.kind === 'table'
  const h = table ? b.cellAlign : b.align
  const v = table ? b.cellVAlign : b.valign
  return {
    alignX: h === 'center' || h === 'right' ? h : 'left',
    alignY: v === 'middle' || v === 'bottom' || v === 'top' ? v : table ? 'middle' : 'top',
  }
}

interface CellGrid {
  rect(r1: number, c1: number, r2: number, c2: number): MmBox
}

function gridOf(e: FlowEntry): CellGrid | null {
  const g = tableGeometry(e.lb, e.lb.w, e.lb.h, (mm) => mm)
  if (!g) return null
  const box = entryBox(e)
  return {
    rect: (r1, c1, r2, c2) => ({
      x: box.x + g.colX[c1],
      y: box.y + g.rowTop[r1],
      w: g.colX[c2 + 1] - g.colX[c1],
      h: g.rowTop[r2] + g.rowH[r2] - g.rowTop[r1],
    }),
  }
}

const keyOf = (r: number, c: number) => `${r}:${c}`
const parse = (key: string): [number, number] | null => {
  const m = /^(\d+):(\d+)$/.exec(key)
  return m ? [Number(m[1]), Number(m[2])] : null
}

/** Fill cells grouped into rectangles of one (kind, placing) signature, grown right, then down. */
function fillCellZones(b: BlockRecord, grid: CellGrid): FillZone[] {
  const types = b.fillCellTypes ?? {}
  const sig = (key: string) => `${types[key]?.type ?? 'rich'}|${types[key]?.allowPlace === true}`
  const cells = new Set((b.fillCells ?? []).filter((k) => parse(k) !== null))
  const visited = new Set<string>()
  const sorted = [...cells].map((k) => parse(k)!).sort((a, b2) => a[0] - b2[0] || a[1] - b2[1])
  const zones: FillZone[] = []
  for (const [r, c] of sorted) {
    const key = keyOf(r, c)
    if (visited.has(key)) continue
    const s = sig(key)
    const fits = (rr: number, cc: number) => cells.has(keyOf(rr, cc)) && !visited.has(keyOf(rr, cc)) && sig(keyOf(rr, cc)) === s
    let c2 = c
    while (fits(r, c2 + 1)) c2++
    let r2 = r
    const rowFits = (rr: number) => Array.from({ length: c2 - c + 1 }, (_, i) => c + i).every((cc) => fits(rr, cc))
    while (rowFits(r2 + 1)) r2++
    for (let rr = r; rr <= r2; rr++) for (let cc = c; cc <= c2; cc++) visited.add(keyOf(rr, cc))
    const place = types[key]?.allowPlace === true
    zones.push({ ...grid.rect(r, c, r2, c2), kind: 'fill', label: fillLabel(types[key]?.type, place), ...alignmentOf(b) })
  }
  return zones
}

/** Every cell that allows placing blocks, merged cells once. */
function placeCellZones(b: BlockRecord, grid: CellGrid): FillZone[] {
  const seen = new Set<string>()
  const zones: FillZone[] = []
  for (const [key, type] of Object.entries(b.fillCellTypes ?? {})) {
    const at = parse(key)
    if (!at || type?.allowPlace !== true) continue
    const span = cellSpanAt(b, at[0], at[1])
    const anchor = keyOf(span.r, span.c)
    if (seen.has(anchor)) continue
    seen.add(anchor)
    zones.push({ ...grid.rect(span.r, span.c, span.r + span.rowSpan - 1, span.c + span.colSpan - 1), kind: 'place', label: PLACE_LABEL, alignX: 'right', alignY: 'bottom' })
  }
  return zones
}

/** The zones of every laid-out block (groups have none). */
export function fillZones(entries: readonly FlowEntry[]): FillZone[] {
  const zones: FillZone[] = []
  for (const e of entries) {
    const b = e.lb.block
    if (isGroupBlock(b)) continue
    if (b.fill === true) {
      zones.push({ ...entryBox(e), kind: 'fill', label: fillLabel(b.fillType, b.allowPlace === true), ...alignmentOf(b) })
      continue
    }
    if (b.allowPlace === true) zones.push({ ...entryBox(e), kind: 'place', label: PLACE_LABEL, alignX: 'right', alignY: 'bottom' })
    if (b.kind !== 'table') continue
    const grid = gridOf(e)
    if (!grid) continue
    zones.push(...fillCellZones(b, grid))
    if (b.allowPlace !== true) zones.push(...placeCellZones(b, grid))
  }
  return zones
}
