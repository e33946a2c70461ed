import { BoundedCache } from '../boundedCache'
import { onMeasurerChange } from '../textMeasurer'

/** Measurement caches; all are emptied when the measurer changes. */
export const lineCountCache = new BoundedCache<number>(4000)
export const textHeightCache = new BoundedCache<number>(4000)
export const fitCache = new BoundedCache<number>(4000)
export const autoWidthCache = new BoundedCache<number>(4000)
export const dataRowsCache = new BoundedCache<string[][]>(500)

export function clearMeasureCaches(): void {
  lineCountCache.clear()
  textHeightCache.clear()
  fitCache.clear()
  autoWidthCache.clear()
}

onMeasurerChange(clearMeasureCaches)
