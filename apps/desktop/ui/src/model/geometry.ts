import type { BlockRecord, SectionRecord } from './types'

export interface Margins {
  top: number
  right: number
  bottom: number
  left: number
}

export const DEFAULT_MARGIN = 15
export const DEFAULT_BAND_HEIGHT = 10
/** Padding a block without a `padding` key is laid out with. */
export const DEFAULT_BLOCK_PADDING = 1

function positive(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null
}

export function sectionMargins(
  section: Partial<Pick<SectionRecord, 'margin' | 'marginTop' | 'marginRight' | 'marginBottom' | 'marginLeft'>>,
): Margins {
  const m = positive(section.margin) ?? DEFAULT_MARGIN
  return {
    top: positive(section.marginTop) ?? m,
    right: positive(section.marginRight) ?? m,
    bottom: positive(section.marginBottom) ?? m,
    left: positive(section.marginLeft) ?? m,
  }
}

export function headerBandHeight(section: Partial<Pick<SectionRecord, 'header' | 'headerHeight'>>): number {
  if (typeof section.header !== 'string' || section.header === '') return 0
  return positive(section.headerHeight) ?? DEFAULT_BAND_HEIGHT
}

export function footerBandHeight(section: Partial<Pick<SectionRecord, 'footer' | 'footerHeight'>>): number {
  if (typeof section.footer !== 'string' || section.footer === '') return 0
  return positive(section.footerHeight) ?? DEFAULT_BAND_HEIGHT
}

function finite(value: unknown): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null
}

type PaddingKeys = Partial<Pick<BlockRecord, 'padding' | 'paddingX' | 'paddingY'>>

export function horizontalPadding(block: PaddingKeys): number {
  return Math.max(0, finite(block.paddingX) ?? finite(block.padding) ?? DEFAULT_BLOCK_PADDING)
}

export function verticalPadding(block: PaddingKeys): number {
  return Math.max(0, finite(block.paddingY) ?? finite(block.padding) ?? DEFAULT_BLOCK_PADDING)
}
