import type { BlockRecord } from '../../model/types'
import { normaliseBlock } from '../../model/blockNormalise'
import { newUuid } from '../../model/ids'
import { deepCopy } from '../deepCopy'
import { parseClipboardJson } from './clipboardJson'

/** More blocks than this in one paste are refused: no real copy holds them, a hostile clipboard might. */
export const PASTE_BLOCK_LIMIT = 2000

/**
 * The blocks of a clipboard item, brought into the model's form: the item must
 * be a list of at most `PASTE_BLOCK_LIMIT` records; each record is copied,
 * normalised (which also cleans its rich text) and kept only when that
 * succeeds. Anything else gives null, so a malformed item counts as absent.
 */
export function readPastedBlocks(raw: unknown): BlockRecord[] | null {
  if (!Array.isArray(raw) || raw.length > PASTE_BLOCK_LIMIT) return null
  const out: BlockRecord[] = []
  for (const item of raw) {
    try {
      const block = normaliseBlock(deepCopy(item))
      if (typeof block.id !== 'string' || block.id === '') block.id = newUuid()
      out.push(block)
    } catch {
      // A record that is no block is left out.
    }
  }
  return out.length > 0 ? out : null
}

/** The blocks JSON text of a clipboard item, or null when it does not parse to blocks (or nests too deep). */
export function parsePastedBlocks(text: string | null | undefined): BlockRecord[] | null {
  const raw = parseClipboardJson(text)
  return raw === undefined ? null : readPastedBlocks(raw)
}

export interface PastePlacement {
  /** Where the pasted set's top-left corner goes (body pastes). */
  origin: { x: number; y: number }
  /** The edited header or footer, with the section's margins; null for a body paste. */
  area: { kind: 'header' | 'footer'; top: number; bottom: number } | null
  /** Document mode: fill marks and deletion guards are not carried into copies. */
  documentMode: boolean
}

const r1 = (v: number) => Math.round(v * 10) / 10

/**
 * Copies of the pasted blocks with new ids, placed by the rule of the paste:
 * relative positions are kept, the set's top-left corner (of its blocks
 * other than groups) goes to the origin, or into the edited header or
 * footer. Members whose group was pasted too follow the group's new id; any
 * other block loses its parent.
 */
export function placePastedBlocks(list: readonly BlockRecord[], placement: PastePlacement): BlockRecord[] {
  const plain = list.filter((b) => b.kind !== 'group')
  const refX = plain.length ? Math.min(...plain.map((b) => Number(b.x) || 0)) : 0
  const refY = plain.length ? Math.min(...plain.map((b) => Number(b.y) || 0)) : 0
  const ids = new Map<string, string>()
  for (const b of list) ids.set(b.id, newUuid())
  return list.map((source) => {
    const b = deepCopy(source)
    b.id = ids.get(source.id) ?? newUuid()
    b.locked = false
    if (placement.documentMode) {
      delete b.fill
      delete b.fillCells
      delete b.deletable
    }
    if (placement.area) b.headerFooterArea = placement.area.kind
    if (b.kind !== 'group') {
      const dx = (Number(b.x) || 0) - refX
      const dy = (Number(b.y) || 0) - refY
      const area = placement.area
      if (area) {
        const h = Math.max(1, Number(b.h) || 20)
        b.x = r1(dx)
        b.y =
          area.kind === 'header'
            ? r1(Math.max(-area.top, dy - h))
            : r1(Math.min(Math.max(0, dy), Math.max(0, area.bottom - h)))
      } else {
        b.x = r1(placement.origin.x + dx)
        b.y = r1(placement.origin.y + dy)
      }
    }
    const parent = source.parentId ? ids.get(source.parentId) : undefined
    b.parentId = parent ?? null
    return b
  })
}
