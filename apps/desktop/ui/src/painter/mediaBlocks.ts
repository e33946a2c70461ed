// Drawing previews and pictures: shown from the image caches when they are
// ready; otherwise loading starts, the page asks to be painted again when a
// different picture arrives, and nothing is painted now.

import type { BlockRecord } from '../model/types'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { assetObjectUrl, assetObjectUrlNow } from '../images/assetUrls'
import { effectShadows, hasImageFilters } from '../images/effects'
import { normaliseCrop } from '../images/crop'
import { renderedImage, renderedImageNow } from '../images/renderedImages'
import type { PaintContext } from './paintContext'
import type { PaintTarget } from './paintNodes'

function placeholder(ctx: PaintContext, target: PaintTarget, block: BlockRecord, w: number, h: number, label: string): void {
  target.add({
    tag: 'Rect', x: 0, y: 0, width: w, height: h,
    fill: block.bgColor || '#fafafa', stroke: '#c9c9c9', strokeWidth: 1, dashPattern: [4, 4],
  })
  target.add({
    tag: 'Text', x: 0, y: 0, width: w, height: h, text: label,
    fontFamily: 'SimSun, 宋体, serif', fontSize: ctx.ptpx(10), fontWeight: 400, fill: '#999',
    textAlign: 'center', verticalAlign: 'middle', textWrap: 'none',
  })
}

/** A drawing block: its stored preview PNG, or a placeholder without a drawing. */
export function paintDrawingBlock(ctx: PaintContext, target: PaintTarget, block: BlockRecord, w: number, h: number): void {
  const drawing = block.drawing
  if (!drawing || (!drawing.md5 && !drawing.imageMd5)) {
    placeholder(ctx, target, block, w, h, '未选择图纸')
    return
  }
  const md5 = drawing.imageMd5
  if (!md5) return
  const url = assetObjectUrlNow(md5)
  if (!url) {
    void assetObjectUrl(md5).then((loaded) => {
      if (loaded) ctx.scheduleDraw()
    })
    return
  }
  target.add({
    tag: 'Image', x: 0, y: 0, width: w, height: h, url,
    __rovelDrawing: { md5, window: drawing.window ?? null, style: drawing.style || 'light' },
  })
}

/** An image block: the processed picture, or the best stand-in that is ready. */
export function paintImageBlock(ctx: PaintContext, target: PaintTarget, block: BlockRecord, w: number, h: number): void {
  const image = block.image
  const md5 = image?.md5
  if (!md5) {
    placeholder(ctx, target, block, w, h, '未选择图片')
    return
  }
  const crop = image.crop
  const effect = image.effect ?? null
  const now = renderedImageNow(md5, crop, effect)
  void renderedImage(md5, crop, effect).then((ready) => {
    if (ready && ready !== now) ctx.scheduleDraw()
  })
  if (!now) return
  const shadow = effectShadows(effect, ctx.mmpx)
  const plain = !normaliseCrop(crop) && !hasImageFilters(effect) && shadow.length === 0
  target.add({
    tag: 'Image', x: 0, y: 0, width: w, height: h, url: now,
    ...(shadow.length > 0 ? { shadow } : {}),
    ...(plain ? { __rovelImageMd5: md5 } : {}),
  })
}

/**
 * Starts reading the picture assets a page shows (images, drawing previews) that are not at hand,
 * so that painting it finds their bytes ready and its scene has them decoded at once, away from
 * the page's thread. Reading is asynchronous: nothing is painted or decoded here.
 */
export function readPagePictures(page: PageRecord): void {
  for (const { block } of [...page.blocks, ...page.headerFooterBlocks]) {
    const md5 = block.kind === 'image' ? block.image?.md5 : block.kind === 'drawing' ? block.drawing?.imageMd5 : undefined
    if (md5 && !assetObjectUrlNow(md5)) void assetObjectUrl(md5)
  }
}
