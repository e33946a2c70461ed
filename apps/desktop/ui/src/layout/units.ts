/** Conversions between the model's units (mm, pt) and CSS pixels at zoom 1. */
export const MM_PER_PT = 25.4 / 72
export const PX_PER_MM = 96 / 25.4
export const PX_PER_PT = 4 / 3

export const ptToMm = (pt: number): number => pt * MM_PER_PT
export const mmToPx = (mm: number): number => mm * PX_PER_MM
export const pxToMm = (px: number): number => px / PX_PER_MM
