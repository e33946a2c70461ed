import type { DividerStyle } from '../model'
import { colCount, rowCount, type Orientation, type TableLike } from './tableGrid'

const DIVIDER_KEY = /^([hv]):(\d+)(?::(\d+)-(\d+))?$/

/**
 * The style of grid line n (n ≥ 1: below row n − 1 for "h", right of column n − 1 for "v")
 * over cells from…to. Keys "h:<k>" style the whole line below row k, "h:<k>:<a>-<b>" part of
 * it; the shortest matching segment wins. The outer frame has no divider style.
 */
export function dividerStyleAt(table: TableLike, orient: Orientation, n: number, from: number, to: number): DividerStyle | undefined {
  const lines = orient === 'h' ? rowCount(table) : colCount(table)
  const across = orient === 'h' ? colCount(table) : rowCount(table)
  if (n <= 0 || n >= lines || across === 0) return undefined
  const lo = Math.min(from, to)
  const hi = Math.max(from, to)
  const candidates: Array<{ a: number; b: number; style: DividerStyle }> = []
  for (const [key, style] of Object.entries(table.dividerStyles ?? {})) {
    const match = DIVIDER_KEY.exec(key)
    if (!match || match[1] !== orient || Number(match[2]) !== n - 1 || !style) continue
    let a = match[3] === undefined ? 0 : Number(match[3])
    let b = match[4] === undefined ? across - 1 : Number(match[4])
    if (a > b) [a, b] = [b, a]
    a = Math.max(0, a)
    b = Math.min(across - 1, b)
    if (a > b) continue
    candidates.push({ a, b, style })
  }
  candidates.sort((x, y) => x.b - x.a - (y.b - y.a))
  const hit = candidates.find((candidate) => candidate.a <= hi && candidate.b >= lo)
  return hit ? { ...hit.style } : undefined
}
