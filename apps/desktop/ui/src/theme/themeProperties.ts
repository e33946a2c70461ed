// The component kit's custom properties that one colour key sets on the root element.
import { contrastOf, mix, normaliseColor } from './colors'
import type { ColorKey } from './palette'

export type PropertyKey = ColorKey | 'primary'

const STATUS_DARK_STEPS = [2]
const PRIMARY_DARK_STEPS = [2, 3, 4, 7, 8, 9]
const LIGHT_STEPS = [3, 5, 7, 8, 9]

/** Custom properties for key `key` at colour `color`, drawn against the surface colour `surface`. */
export function propertiesFor(key: PropertyKey, color: string, surface: string, dark: boolean): Record<string, string> {
  const c = normaliseColor(color)
  if (!c) return {}
  const k = contrastOf(surface)
  const out: Record<string, string> = {}
  switch (key) {
    case 'primary':
    case 'danger':
    case 'success':
    case 'warning':
    case 'info': {
      out[`--el-color-${key}`] = c
      for (const n of LIGHT_STEPS) out[`--el-color-${key}-light-${n}`] = mix(c, surface, n / 10)
      for (const n of key === 'primary' ? PRIMARY_DARK_STEPS : STATUS_DARK_STEPS) {
        out[`--el-color-${key}-dark-${n}`] = mix(c, k, n / 10)
      }
      break
    }
    case 'surface': {
      out['--el-bg-color'] = c
      out['--el-fill-color-blank'] = c
      const fills: [string, number][] = [
        ['extra-light', 0.01], ['lighter', 0.03], ['light', 0.055], ['', 0.09], ['dark', 0.115], ['darker', 0.14],
      ]
      for (const [suffix, t] of fills) out[suffix ? `--el-fill-color-${suffix}` : '--el-fill-color'] = mix(c, k, t)
      break
    }
    case 'mask':
      out['--el-mask-color'] = c + (dark ? 'cc' : 'e6')
      out['--el-mask-color-extra-light'] = c + '4d'
      break
    case 'page':
      out['--el-bg-color-page'] = c
      break
    case 'side':
      out['--rovel-side-bg'] = c
      break
    case 'header':
      out['--rovel-header-bg'] = c
      break
    case 'overlay':
      out['--el-bg-color-overlay'] = c
      break
    case 'text': {
      out['--el-text-color-primary'] = c
      const steps: [string, number][] = [['regular', 0.25], ['secondary', 0.45], ['placeholder', 0.56], ['disabled', 0.68]]
      for (const [name, t] of steps) out[`--el-text-color-${name}`] = mix(c, surface, t)
      break
    }
    case 'border':
      out['--el-border-color'] = c
      out['--el-border-color-light'] = mix(c, surface, 0.25)
      out['--el-border-color-lighter'] = mix(c, surface, 0.45)
      out['--el-border-color-dark'] = mix(c, k, 0.04)
      out['--el-border-color-darker'] = mix(c, k, 0.08)
      break
  }
  return out
}
