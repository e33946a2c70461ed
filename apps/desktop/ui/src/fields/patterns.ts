// Background patterns of cells, blocks and form fields, and their CSS form on screen.

import { isCssColor } from '../richtext/cssColor'

export type PatternDrawing = 'none' | 'plain' | 'dots' | 'lines' | 'grid'

export interface BackgroundPattern {
  key: string
  label: string
  drawing: PatternDrawing
  /** Line angles in degrees (0 = horizontal). */
  angles: number[]
  /** Spacing factor. */
  density: number
}

function pattern(key: string, label: string, drawing: PatternDrawing, angles: number[] = [], density = 1): BackgroundPattern {
  return Object.freeze({ key, label, drawing, angles: Object.freeze(angles) as number[], density })
}

export const BACKGROUND_PATTERNS: readonly BackgroundPattern[] = Object.freeze([
  pattern('none', '无底纹', 'none'),
  pattern('', '纯色', 'plain'),
  pattern('dot', '点纹', 'dots'),
  pattern('dotDense', '密点纹', 'dots', [], 0.55),
  pattern('diag', '斜纹', 'lines', [45]),
  pattern('diag2', '反斜纹', 'lines', [-45]),
  pattern('cross', '交叉斜纹', 'lines', [45, -45]),
  pattern('diagDense', '密斜纹', 'lines', [45], 0.55),
  pattern('grid', '网格', 'grid'),
  pattern('gridDense', '密网格', 'grid', [], 0.55),
  pattern('h', '横线', 'lines', [0]),
  pattern('v', '竖线', 'lines', [90]),
])

export const DEFAULT_PATTERN_COLOR = '#8c8c8c'
/** Spacing of pattern lines on a painted page before the density factor, mm. */
export const PATTERN_SPACING_MM = 1.5

export function findPattern(key: string | null | undefined): BackgroundPattern | undefined {
  return BACKGROUND_PATTERNS.find((p) => p.key === (key ?? ''))
}

/** True for a key that draws dots or lines (not "none", plain or unknown). */
export function isDrawnPattern(key: string | null | undefined): boolean {
  const found = findPattern(key)
  return !!found && (found.drawing === 'dots' || found.drawing === 'lines' || found.drawing === 'grid')
}

export interface PatternBackground {
  backgroundColor?: string
  backgroundImage?: string
  backgroundSize?: string
}

function lineGradient(cssAngle: number, color: string, s: number): string {
  return `repeating-linear-gradient(${cssAngle}deg, ${color} 0px, ${color} 1px, transparent 1px, transparent ${s}px)`
}

/**
 * The CSS background of a pattern. For a drawn pattern `color` is the pattern
 * colour, drawn over `ground` (white by default) at spacing
 * max(2, round(base x density)) px; for the plain key and unknown keys it is
 * the background colour; "none" and a missing colour give nothing.
 */
export function patternBackground(
  key: string | null | undefined,
  color: string | null | undefined,
  base = 6,
  ground = '#fff',
): PatternBackground | null {
  const found = findPattern(key)
  if (found?.drawing === 'none') return null
  const colour = color && isCssColor(color) ? color.trim() : ''
  if (!found || found.drawing === 'plain') return colour ? { backgroundColor: colour } : null
  const ink = colour || DEFAULT_PATTERN_COLOR
  const groundColour = isCssColor(ground) ? ground.trim() : '#fff'
  const s = Math.max(2, Math.round(base * found.density))
  if (found.drawing === 'dots') {
    return {
      backgroundColor: groundColour,
      backgroundImage: `radial-gradient(circle, ${ink} 1px, transparent 1.2px)`,
      backgroundSize: `${s}px ${s}px`,
    }
  }
  if (found.drawing === 'grid') {
    return {
      backgroundColor: groundColour,
      backgroundImage: `linear-gradient(${ink} 1px, transparent 1px), linear-gradient(90deg, ${ink} 1px, transparent 1px)`,
      backgroundSize: `${s}px ${s}px`,
    }
  }
  // Pattern angles run counter-clockwise from the horizontal; CSS gradient angles
  // run clockwise from "to top", and the stripes stand across the gradient.
  const images = found.angles.map((angle) => lineGradient((180 - angle) % 360, ink, s))
  return { backgroundColor: groundColour, backgroundImage: images.join(', ') }
}

/** The background as style declarations ("background-color:…;…"). */
export function patternStyleText(background: PatternBackground | null): string {
  if (!background) return ''
  const parts: string[] = []
  if (background.backgroundColor) parts.push(`background-color:${background.backgroundColor}`)
  if (background.backgroundImage) parts.push(`background-image:${background.backgroundImage}`)
  if (background.backgroundSize) parts.push(`background-size:${background.backgroundSize}`)
  return parts.join(';')
}
