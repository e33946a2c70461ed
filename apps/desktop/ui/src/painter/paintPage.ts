import type { LaidOutBlock, PageRecord } from '../layout/pagination/pageRecord'
import { withFieldMap } from '../fields'
import type { PaintContext, PaintOptions } from './paintContext'
import type { PaintTarget } from './paintNodes'
import { paintBlock } from './paintBlock'

const HEADER_PT = 9
const HEADER_COLOUR = '#666'

function band(ctx: PaintContext, target: PaintTarget, page: PageRecord, text: string, top: number, height: number, align: 'left' | 'right', minWidth: number): void {
  target.add({
    tag: 'Text',
    x: ctx.mmpx(page.marginLeft),
    y: ctx.mmpx(top),
    width: Math.max(minWidth, ctx.mmpx(page.w - page.marginLeft - page.marginRight)),
    height: ctx.mmpx(height),
    text,
    fontFamily: 'SimSun, 宋体, serif',
    fontSize: ctx.ptpx(HEADER_PT),
    fontWeight: 400,
    fill: HEADER_COLOUR,
    textAlign: align,
    verticalAlign: 'middle',
    textWrap: 'none',
  })
}

/**
 * One laid-out page: the paper, the header and footer texts, then every block
 * of the page (body, header and footer blocks together) from the lowest z up,
 * with the context's data fields active.
 */
export function paintPage(scene: PaintTarget, page: PageRecord, ctx: PaintContext, options: PaintOptions = {}): void {
  withFieldMap(ctx.fieldMap ?? null, () => {
    scene.add({ tag: 'Rect', x: 0, y: 0, width: ctx.mmpx(page.w), height: ctx.mmpx(page.h), fill: '#ffffff' })
    if (!options.only) {
      const minWidth = options.minBandWidth ?? 10
      if (page.header) band(ctx, scene, page, page.header, page.marginTop, page.headerH, 'left', minWidth)
      if (page.footer) band(ctx, scene, page, page.footer, page.h - page.marginBottom - page.footerH, page.footerH, 'right', minWidth)
    }
    const laid: LaidOutBlock[] = [...page.blocks, ...page.headerFooterBlocks].filter(
      (entry) => (!options.only || options.only.has(entry.block.id)) && !options.skip?.has(entry.block.id),
    )
    const zOf = ctx.zOf
    if (zOf) laid.sort((a, b) => zOf(a.block) - zOf(b.block))
    for (const entry of laid) paintBlock(ctx, scene, { laid: entry, topMm: 0, leftMm: 0 }, options)
  })
}
