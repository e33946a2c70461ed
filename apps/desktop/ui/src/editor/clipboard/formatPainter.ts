import type { BlockRecord } from '../../model/types'
import { STYLE_KEYS } from '../../model/styles'
import { deepCopy } from '../deepCopy'

/**
 * The block keys the format painter carries: character and paragraph format, never content or place —
 * what a named style sets, and the highlight.
 */
export const PAINTER_KEYS = [...STYLE_KEYS, 'bgColor'] as const

/** A taken format: each key's value, or undefined where the source block had none. */
export type PainterRecord = Partial<Record<(typeof PAINTER_KEYS)[number], unknown>>

export function takeFormat(block: BlockRecord): PainterRecord {
  const record: PainterRecord = {}
  for (const key of PAINTER_KEYS) record[key] = key in block ? deepCopy(block[key]) : undefined
  return record
}

/** Writes every key of the record; a key the source block lacked is removed. The style link stays. */
export function paintFormat(block: BlockRecord, record: PainterRecord): void {
  for (const key of PAINTER_KEYS) {
    const value = record[key]
    if (value === undefined) delete block[key]
    else (block as Record<string, unknown>)[key] = deepCopy(value)
  }
}
