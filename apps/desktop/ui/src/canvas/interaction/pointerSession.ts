// One press of the pointer on the pages, from pointer-down to release: a drag of blocks, a resize
// or a marquee, with the previews and guides it shows on the way.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { DocumentRecord } from '../../model/types'
import type { PageMetric } from '../pageArrangement'
import { entryBox, rotationOf, type FlowEntry, type MmBox } from './flowEntries'
import { marqueePicks, MARQUEE_START_PX, spanBox } from './marquee'
import { bodyRelease, headerFooterMove, manyRelease, type CoMover, type MoveOutcome } from './moveRelease'
import { resizeProposal, type ResizeProposal } from './resize'
import { bodyCandidates, snapBodyMove } from './snapping'

/** A pointer must travel this far (px, along either axis) before blocks move. */
export const DRAG_START_PX = 3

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
  | { kind: 'none' }
  | { kind: 'click' }
  | { kind: 'move'; outcome: MoveOutcome }
  | { kind: 'resize'; section: number; block: string; proposal: ResizeProposal }
  | { kind: 'marquee'; picks: { section: number; block: string }[] }

interface World {
  doc: DocumentRecord | null
  entries: readonly FlowEntry[]
  metrics: readonly PageMetric<PageRecord>[]
  activeGroupPath: readonly string[]
  pxPerMm: number
}

type Mode =
  | { type: 'drag'; entry: FlowEntry; movers: FlowEntry[]; members: CoMover[] | null }
  | { type: 'resize'; entry: FlowEntry }
  | { type: 'marquee' }

export interface PointerSession {
  /** Pointer moved to a client position (`shift`: Shift held); returns the view to show. */
  move(clientX: number, clientY: number, shift?: boolean): SessionView
  /** Released: what it amounted to. */
  end(): SessionResult
}

function session(world: World, mode: Mode, startX: number, startY: number, startMm: { x: number; y: number }): PointerSession {
  let active = false
  let last: { dx: number; dy: number } = { dx: 0, dy: 0 }
  let view = emptyView()
  let resize: ResizeProposal | null = null
  let picks: { section: number; block: string }[] = []
  const threshold = mode.type === 'marquee' ? MARQUEE_START_PX : DRAG_START_PX
  return {
    move(clientX, clientY, shift = false) {
      const px = clientX - startX
      const py = clientY - startY
      if (!active && Math.abs(px) < threshold && Math.abs(py) < threshold) return view
      active = true
      const dx = px / world.pxPerMm
      const dy = py / world.pxPerMm
      if (mode.type === 'marquee') {
        const rect = spanBox(startMm, { x: startMm.x + dx, y: startMm.y + dy })
        picks = marqueePicks(world.doc, world.entries, rect, world.activeGroupPath)
        view = { ...emptyView(), marquee: rect, marqueeIds: picks.map((p) => p.block) }
        return view
      }
      if (mode.type === 'resize') {
        resize = resizeProposal(world.entries, mode.entry, dx, dy, shift)
        const box = entryBox(mode.entry)
        view = {
          ...emptyView(),
          previews: [{ ...box, w: Number(resize.patch.w ?? box.w), h: Number(resize.patch.h ?? box.h), id: mode.entry.lb.block.id, rotation: rotationOf(mode.entry.lb.block) }],
          guidesX: resize.guidesX,
          guidesY: resize.guidesY,
        }
        return view
      }
      const entry = mode.entry
      let snapped: { dx: number; dy: number; guidesX: number[]; guidesY: number[] }
      if (entry.lb.block.headerFooterArea && !mode.members) {
        const hf = headerFooterMove(world.entries, entry, dx, dy)
        const bodyLeft = entry.page.marginLeft
        const edgeY = entry.lb.block.headerFooterArea === 'header' ? entry.page.marginTop : entry.page.h - entry.page.marginBottom
        snapped = { dx: hf.x + bodyLeft - entry.lb.x, dy: hf.y + edgeY - entry.lb.y, guidesX: hf.guidesX, guidesY: hf.guidesY }
      } else {
        const metric = world.metrics.find((m) => m.page === entry.page) ?? { page: entry.page, topMm: entry.topMm, leftMm: entry.leftMm }
        const excluded = new Set(mode.movers.map((m) => m.lb.block.id))
        snapped = snapBodyMove(entryBox(entry), dx, dy, bodyCandidates(world.entries, metric, excluded))
      }
      last = { dx: snapped.dx, dy: snapped.dy }
      view = {
        ...emptyView(),
        previews: mode.movers.map((m) => ({ ...entryBox(m), x: entryBox(m).x + snapped.dx, y: entryBox(m).y + snapped.dy, id: m.lb.block.id, rotation: rotationOf(m.lb.block) })),
        guidesX: snapped.guidesX,
        guidesY: snapped.guidesY,
        dragged: mode.movers.map((m) => m.lb.block.id),
      }
      return view
    },
    end() {
      if (!active) return mode.type === 'marquee' ? { kind: 'none' } : { kind: 'click' }
      if (mode.type === 'marquee') return { kind: 'marquee', picks }
      if (mode.type === 'resize') {
        return resize ? { kind: 'resize', section: mode.entry.section, block: mode.entry.lb.block.id, proposal: resize } : { kind: 'none' }
      }
      const { entry, members } = mode
      if (members && members.length > 1) return { kind: 'move', outcome: manyRelease(members, last.dx, last.dy) }
      if (entry.lb.block.headerFooterArea) {
        const page = entry.page
        const edgeY = entry.lb.block.headerFooterArea === 'header' ? page.marginTop : page.h - page.marginBottom
        const x = Math.round((entry.lb.x - page.marginLeft + last.dx) * 10) / 10
        const y = Math.round((entry.lb.y - edgeY + last.dy) * 10) / 10
        return { kind: 'move', outcome: { kind: 'patch', section: entry.section, block: entry.lb.block.id, patch: { x, y } } }
      }
      return { kind: 'move', outcome: bodyRelease(world.metrics, entry, last.dx, last.dy) }
    },
  }
}

/** A drag of one entry, alone or with co-moving blocks (their model positions at the press). */
export function startDrag(world: World, entry: FlowEntry, movers: FlowEntry[], members: CoMover[] | null, clientX: number, clientY: number): PointerSession {
  return session(world, { type: 'drag', entry, movers, members }, clientX, clientY, { x: 0, y: 0 })
}

export function startResize(world: World, entry: FlowEntry, clientX: number, clientY: number): PointerSession {
  return session(world, { type: 'resize', entry }, clientX, clientY, { x: 0, y: 0 })
}

export function startMarquee(world: World, clientX: number, clientY: number, startMm: { x: number; y: number }): PointerSession {
  return session(world, { type: 'marquee' }, clientX, clientY, startMm)
}
