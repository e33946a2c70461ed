// What the gestures on the pages share: the laid-out world they read at the press, the view they
// show while they last (previews, guides, the marquee) and the result they hand the canvas on
// release, which the canvas turns into the editor's commands.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord } from '../../model/types'
import type { PageMetric } from '../pageArrangement'
import type { FlowEntry, MmBox } from '../interaction/flowEntries'
import type { MoveOutcome } from '../interaction/moveRelease'
import type { ResizeProposal } from '../interaction/resize'

export interface PreviewBox extends MmBox {
  id: string
  rotation: number
}

export interface SessionView {
  previews: PreviewBox[]
  guidesX: number[]
  guidesY: number[]
  marquee: MmBox | null
  marqueeIds: string[]
  /** Ids hidden from page painting while they are dragged. */
  dragged: string[]
}

export const emptyView = (): SessionView => ({ previews: [], guidesX: [], guidesY: [], marquee: null, marqueeIds: [], dragged: [] })

export type SessionResult =
  | { kind: 'move'; outcome: MoveOutcome }
  | { kind: 'resize'; section: number; block: string; proposal: ResizeProposal }
  | { kind: 'marquee'; picks: { section: number; block: string }[] }
  | { kind: 'group-resize'; patches: { block: string; patch: Partial<BlockRecord> }[] | null }

export interface PageWorld {
  doc: DocumentRecord | null
  entries: readonly FlowEntry[]
  metrics: readonly PageMetric<PageRecord>[]
  activeGroupPath: readonly string[]
  pxPerMm: number
}

/** Where a page gesture shows its view and leaves its result. */
export interface PageGestureOut {
  show(view: SessionView): void
  finish(result: SessionResult): void
}

/** The pointer's travel since the press, in mm. */
export const travelMm = (world: PageWorld, x0: number, y0: number, e: { clientX: number; clientY: number }) => ({
  dx: (e.clientX - x0) / world.pxPerMm,
  dy: (e.clientY - y0) / world.pxPerMm,
})
