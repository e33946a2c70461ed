// A mode change through the web view's view transition when it has one and motion is welcome:
// the new view is revealed by a wavy outline growing from the pointer and bent along its front
// by a displacement filter. Engines without view transitions switch at once.
import { RIPPLE_MS, rippleKeyframes, rippleRadius, WAVE_FILTER_ID, WAVE_IMAGE_SIZE, waveFrame, waveImagePixels } from './rippleWave'

interface TransitionDocument {
  startViewTransition?: (update: () => void) => { ready: Promise<void>; finished?: Promise<void> }
}

const SVG = 'http://www.w3.org/2000/svg'
let waveUrl: string | null = null

function waveImageUrl(): string | null {
  if (waveUrl) return waveUrl
  try {
    const canvas = document.createElement('canvas')
    canvas.width = canvas.height = WAVE_IMAGE_SIZE
    const ctx = canvas.getContext('2d')
    if (!ctx) return null
    const data = ctx.createImageData(WAVE_IMAGE_SIZE, WAVE_IMAGE_SIZE)
    data.data.set(waveImagePixels())
    ctx.putImageData(data, 0, 0)
    waveUrl = canvas.toDataURL('image/png')
    return waveUrl
  } catch {
    return null
  }
}

/** The SVG filter the ripple class applies to the new view; made once. */
function waveFilter(): { image: SVGFEImageElement; map: SVGFEDisplacementMapElement } | null {
  const existing = document.getElementById(WAVE_FILTER_ID)
  if (existing) {
    return { image: existing.querySelector('feImage') as SVGFEImageElement, map: existing.querySelector('feDisplacementMap') as SVGFEDisplacementMapElement }
  }
  const url = waveImageUrl()
  if (!url) return null
  const svg = document.createElementNS(SVG, 'svg')
  svg.setAttribute('width', '0')
  svg.setAttribute('height', '0')
  svg.style.position = 'absolute'
  const filter = document.createElementNS(SVG, 'filter')
  filter.id = WAVE_FILTER_ID
  for (const [k, v] of [['x', '-20%'], ['y', '-20%'], ['width', '140%'], ['height', '140%'], ['color-interpolation-filters', 'sRGB']]) filter.setAttribute(k, v)
  const image = document.createElementNS(SVG, 'feImage') as SVGFEImageElement
  image.setAttribute('href', url)
  image.setAttribute('preserveAspectRatio', 'none')
  image.setAttribute('result', 'wave')
  const map = document.createElementNS(SVG, 'feDisplacementMap') as SVGFEDisplacementMapElement
  for (const [k, v] of [['in', 'SourceGraphic'], ['in2', 'wave'], ['scale', '0'], ['xChannelSelector', 'R'], ['yChannelSelector', 'G']]) map.setAttribute(k, v)
  filter.append(image, map)
  svg.append(filter)
  document.body.append(svg)
  return { image, map }
}

export function changeModeWithTransition(update: () => void, pointer: { x: number; y: number } | null): void {
  const doc = document as unknown as TransitionDocument
  const reduced = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches
  if (!pointer || typeof doc.startViewTransition !== 'function' || reduced) return update()
  const R = rippleRadius(pointer, { width: innerWidth, height: innerHeight })
  const root = document.documentElement
  const wave = waveFilter()
  let running = true
  const end = () => {
    running = false
    wave?.map.setAttribute('scale', '0')
    root.classList.remove('vt-ripple')
  }
  try {
    root.classList.add('vt-ripple')
    const transition = doc.startViewTransition(update)
    transition.ready
      .then(() => {
        root.animate(rippleKeyframes(pointer, R) as unknown as Keyframe[], {
          duration: RIPPLE_MS,
          easing: 'linear',
          pseudoElement: '::view-transition-new(root)',
        } as KeyframeAnimationOptions)
        const start = performance.now()
        const step = () => {
          if (!running) return
          const t = Math.min(1, (performance.now() - start) / RIPPLE_MS)
          const f = waveFrame(t, R)
          if (wave) {
            if (f.side) {
              for (const [k, v] of [['x', pointer.x - f.side / 2], ['y', pointer.y - f.side / 2], ['width', f.side], ['height', f.side]] as const) wave.image.setAttribute(k, String(v))
            }
            wave.map.setAttribute('scale', String(f.scale))
          }
          if (t < 1) requestAnimationFrame(step)
          else end()
        }
        requestAnimationFrame(step)
      })
      .catch(end)
    transition.finished?.then(end, end)
  } catch {
    end()
    update()
  }
}
