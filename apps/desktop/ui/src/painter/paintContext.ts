import type { DataField, FieldIndex } from '../fields'
import type { BlockRecord, DocumentRecord, Snapshot } from '../model/types'
import { richPlainText } from '../richtext'
import type { RichPaintContext } from '../layout/richPaint'
import { PX_PER_MM, PX_PER_PT } from '../layout/units'

/** How a block turns: clockwise degrees about its top-left corner. */
export interface BlockSpin {
  rotation: number
}

/** What the caller gives the painter for one page. */
export interface PaintContext extends RichPaintContext {
  /** Shown text of a reference block. */
  refTextOf: (block: BlockRecord) => string
  /** The rotation of a block, or null when it is not rotated. */
  spinOf: (block: BlockRecord) => BlockSpin | null
  /** The rotation of a block, or 0. */
  rotOf: (block: BlockRecord) => number
  /** Asks the caller to paint again later (an asset finished loading). */
  scheduleDraw: () => void
  /** The block's z position: its index when all sections' block lists are counted one after another. */
  zOf?: (block: BlockRecord) => number
  /** The data fields active while the page is painted. */
  fieldMap?: FieldIndex | readonly DataField[] | null
}

export interface PaintOptions {
  /** Paint shape blocks (off on the live canvas, whose shape layer draws them). */
  shapes?: boolean
  /** Painting for a printer. */
  print?: boolean
  /** Paint only these blocks, without header and footer texts (a picture of selected blocks). */
  only?: ReadonlySet<string>
  /** Leave these blocks out (being edited in place or dragged). */
  skip?: ReadonlySet<string>
  /** Header and footer boxes are at least this wide in pixels (a thumbnail gives 4). */
  minBandWidth?: number
}

/** The rotation of a block modulo 360, or null when it is below 0.0001 in magnitude. */
export function blockSpin(block: BlockRecord): BlockSpin | null {
  const raw = typeof block.rotation === 'number' && Number.isFinite(block.rotation) ? block.rotation : 0
  const rotation = raw % 360
  return Math.abs(rotation) < 0.0001 ? null : { rotation }
}

/** Block id -> z position, counting all sections' block lists one after another. */
export function documentZOrder(doc: DocumentRecord): (block: BlockRecord) => number {
  const order = new Map<string, number>()
  let z = 0
  for (const section of doc.pages ?? []) for (const block of section.blocks ?? []) if (!order.has(block.id)) order.set(block.id, z++)
  return (block) => order.get(block.id) ?? Number.MAX_SAFE_INTEGER
}

/**
 * The shown text of reference blocks from a document's snapshot: "未解析" for
 * an unresolved reference, its text, else its name (plain text when it is a
 * block's rich text), else nothing.
 */
export function snapshotRefText(snapshot: Snapshot | null | undefined): (block: BlockRecord) => string {
  return (block) => {
    const key = block.ref?.key
    const entry = key ? snapshot?.refs?.refs?.[key] : undefined
    if (!entry) return ''
    if (entry.resolved === false) return '未解析'
    const text = (typeof entry.text === 'string' && entry.text) || (typeof entry.name === 'string' && entry.name) || ''
    return entry.source === 'block' ? richPlainText(text) : text
  }
}

/** A context at a zoom: 96/25.4 pixels per millimetre and 4/3 pixel per point, times the zoom. */
export function pageContext(
  scale: number,
  parts: Partial<PaintContext> & Pick<PaintContext, 'scheduleDraw'>,
): PaintContext {
  return {
    mmpx: (mm) => mm * PX_PER_MM * scale,
    ptpx: (pt) => pt * PX_PER_PT * scale,
    scale,
    refTextOf: () => '',
    spinOf: blockSpin,
    rotOf: (block) => blockSpin(block)?.rotation ?? 0,
    ...parts,
  }
}
