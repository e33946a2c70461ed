// Sizes and places drawing and image blocks from their pictures' proportions, and the small rules of
// picking files and cropping that the insertion operations share. Pure: no document is touched here.
import type { DrawingRecord, ImageEffect } from '../../model/types'
import type { Margins } from '../../model/geometry'
import { normaliseCrop, type ImageCrop } from '../../images/crop'
import { roundTo } from '../../model/coerce'

const r1 = (v: number): number => roundTo(v, 1)

/** Height over width of a picture whose proportions are unknown. */
export const DEFAULT_RATIO = 0.75
/** The width a block without a positive width is sized from. */
export const FALLBACK_WIDTH = 120

/** A ratio that is a positive finite number, else the default one. */
export const usableRatio = (ratio: unknown): number =>
  typeof ratio === 'number' && Number.isFinite(ratio) && ratio > 0 ? ratio : DEFAULT_RATIO

/** The height a block of width w gets for a picture of this ratio: at least 8 mm. */
export function heightForRatio(w: number, ratio: number): number {
  const width = Number.isFinite(w) && w > 0 ? w : FALLBACK_WIDTH
  return r1(Math.max(8, width * ratio))
}

/**
 * The box of a new drawing or image block on the paper of a page: at most 150 mm wide, shrunk to
 * fit the content area, centred on the paper of the page (its index within the section).
 */
export function newMediaBox(
  paper: { w: number; h: number },
  margins: Margins,
  ratio: number,
  pageIndex: number,
): { x: number; y: number; w: number; h: number } {
  const cw = Math.max(20, paper.w - margins.left - margins.right)
  const ch = Math.max(20, paper.h - margins.top - margins.bottom)
  const w0 = Math.min(cw, 150)
  const h0 = w0 * ratio
  const s = Math.min(1, cw / w0, ch / h0)
  const w = w0 * s
  const h = h0 * s
  return {
    x: r1(Math.max(0, (paper.w - w) / 2)),
    y: r1(Math.max(0, pageIndex) * paper.h + Math.max(0, (paper.h - h) / 2)),
    w: r1(w),
    h: r1(h),
  }
}

/** What the range dialog reports. */
export interface DrawingSelection {
  md5: string
  name: string
  window: [number, number, number, number] | null
  style: string
  quality: number
  imageMd5: string
  ratio: number
}

/** A window that is four finite numbers with x2 > x1 and y2 > y1, else null (the whole drawing). */
export function selectionWindow(window: unknown): [number, number, number, number] | null {
  if (!Array.isArray(window) || window.length < 4) return null
  const [x1, y1, x2, y2] = window.slice(0, 4).map(Number)
  if (![x1, y1, x2, y2].every(Number.isFinite) || !(x2 > x1) || !(y2 > y1)) return null
  return [x1, y1, x2, y2]
}

/** A selection with its defaults filled in. */
export function drawingSelection(raw: Partial<DrawingSelection> | null | undefined): DrawingSelection {
  const r = raw ?? {}
  return {
    md5: typeof r.md5 === 'string' ? r.md5 : '',
    name: typeof r.name === 'string' ? r.name : '',
    window: selectionWindow(r.window),
    style: typeof r.style === 'string' && r.style ? r.style : 'light',
    quality: typeof r.quality === 'number' && r.quality > 0 ? r.quality : 2,
    imageMd5: typeof r.imageMd5 === 'string' ? r.imageMd5 : '',
    ratio: typeof r.ratio === 'number' && Number.isFinite(r.ratio) ? r.ratio : DEFAULT_RATIO,
  }
}

/** The block's drawing record for a selection (everything but the ratio). */
export function drawingRecordOf(s: DrawingSelection): DrawingRecord {
  return { md5: s.md5, name: s.name, window: s.window, style: s.style as DrawingRecord['style'], quality: s.quality, imageMd5: s.imageMd5 }
}

/** The lower-cased extension after the last ".", or the empty text. */
export function extensionOf(name: string): string {
  const dot = name.lastIndexOf('.')
  return dot < 0 ? '' : name.slice(dot + 1).toLowerCase()
}

/** The warning for a drawing file whose extension is not accepted, or null when it is. */
export function drawingFileRefusal(fileName: string, formats: readonly string[]): string | null {
  if (formats.includes(extensionOf(fileName))) return null
  const list = formats.map((f) => f.toUpperCase()).join(' / ')
  return `当前环境只支持 ${list} 图纸${formats.includes('dwg') ? '。' : '（DWG 需先在网页版转换）。'}`
}

/** Said when a chosen file cannot be read and the host gave no sentence of its own. */
export const READ_DRAWING_FAILED = '读取图纸文件失败'
export const READ_PICTURE_FAILED = '读取图片文件失败'

export const IMAGE_EXTENSIONS = ['png', 'jpg', 'jpeg', 'bmp', 'gif', 'webp'] as const

/** A file of an image type, or named with a picture extension. */
export function isImageFile(file: { type?: string; name?: string }): boolean {
  if (typeof file.type === 'string' && file.type.startsWith('image/')) return true
  return (IMAGE_EXTENSIONS as readonly string[]).includes(extensionOf(file.name ?? ''))
}

/** The accept list of a hidden chooser for these drawing formats. */
export const drawingAccept = (formats: readonly string[]): string => formats.map((f) => '.' + f).join(',')

/**
 * Removing a crop while the visible part stays where it is: the block grows to the whole picture
 * at the scale the crop showed it. Null without a valid crop.
 */
export function resetCropBox(
  box: { x: number; y: number; w: number; h: number },
  crop: unknown,
): { x: number; y: number; w: number; h: number } | null {
  const c = normaliseCrop(crop)
  if (!c) return null
  const [l, t, r, b] = c
  const sx = box.w / Math.max(0.01, r - l)
  const sy = box.h / Math.max(0.01, b - t)
  return { x: r1(Math.max(0, box.x - l * sx)), y: r1(Math.max(0, box.y - t * sy)), w: r1(sx), h: r1(sy) }
}

/** The pixel rectangle of a crop in a picture of natural size W x H, at least 1 x 1. */
export function cropPixels(crop: ImageCrop, natural: { w: number; h: number }): { x: number; y: number; w: number; h: number } {
  const [l, t, r, b] = crop
  return {
    x: Math.round(l * natural.w),
    y: Math.round(t * natural.h),
    w: Math.max(1, Math.round((r - l) * natural.w)),
    h: Math.max(1, Math.round((b - t) * natural.h)),
  }
}

/** The height "重设大小" gives: the picture's proportions (of its crop) at the block's width. */
export function heightFromPicture(natural: { w: number; h: number }, crop: unknown, w: number): number | null {
  if (!(natural.w > 0 && natural.h > 0)) return null
  const [l, t, r, b] = normaliseCrop(crop) ?? [0, 0, 1, 1]
  const ratio = (natural.h * (b - t)) / (natural.w * (r - l))
  const width = w > 0 ? w : FALLBACK_WIDTH
  return r1(Math.max(4, width * ratio))
}

/** Effect changes on the same picture within this many milliseconds are one undo step. */
export const EFFECT_BURST_MS = 800

/** Whether an effect change starts a new undo step, given the last change's picture and time. */
export function effectStartsStep(last: { id: string; time: number } | null, id: string, now: number): boolean {
  return !last || last.id !== id || now - last.time > EFFECT_BURST_MS
}

/** The effect with the patch merged in (a new object; the stored one is left alone). */
export function mergedEffect(effect: ImageEffect | null | undefined, patch: Partial<ImageEffect>): ImageEffect {
  return { ...(effect ?? {}), ...patch }
}

/** What "重置全部效果" applies. */
export const NEUTRAL_EFFECT: Readonly<Partial<ImageEffect>> = Object.freeze({
  shadow: false, glow: false, brightness: 1, contrast: 1, saturate: 1, grayscale: 0, blur: 0,
})
