// Variables of a drawing's HEADER: each is a code 9 pair naming it, followed by its value's groups.
import { pairNumber, pairValue, type DxfSection, type PairList } from './dxfPairs'

/**
 * The first number group of header variable `name` (its code 40, 70 or the like), wherever it
 * stands among the others and however many there are; undefined when it is absent or holds none.
 */
export function headerNumber(pairs: PairList, section: DxfSection, name: string): number | undefined {
  const { codes, starts, ends, text } = pairs
  for (let i = section.start; i < section.end; i++) {
    if (codes[i] !== 9) continue
    // Most variables' names differ in length from the one asked for: only those of its length are cut out.
    let from = starts[i]
    let to = ends[i]
    while (from < to && text.charCodeAt(from) <= 32) from++
    while (to > from && text.charCodeAt(to - 1) <= 32) to--
    if (to - from !== name.length || pairValue(pairs, i).trim().toUpperCase() !== name) continue
    for (let j = i + 1; j < section.end && codes[j] !== 9; j++) {
      const code = codes[j]
      if ((code >= 38 && code <= 59) || (code >= 60 && code <= 79) || (code >= 140 && code <= 179)) {
        const value = pairNumber(pairs, j, NaN)
        return Number.isNaN(value) ? undefined : value
      }
    }
    return undefined
  }
  return undefined
}
