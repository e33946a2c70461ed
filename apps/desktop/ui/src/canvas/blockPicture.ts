// Selected blocks as one PNG picture, about 300 dots per inch: each page's part painted alone on
// white, the parts stacked top to bottom. The pixel area is bounded (a large paper at a high ratio
// would ask for hundreds of megapixels) and a picture that comes out empty is an error.
import { Image as SceneImage, ImageEvent, Leafer, RenderEvent, type IUI } from 'leafer-ui'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { pageContext, paintPage, type PaintContext } from '../painter'
import { LeaferScene } from '../painter/leaferScene'
import { pxPerMm } from './canvasUnits'
import { assetObjectUrl } from '../images/assetUrls'
import { renderedImage } from '../images/renderedImages'
import type { BlockRecord } from '../model/types'
import { EMPTY_PICTURE, pagePart, partsRatio, stackLayout, type MmRect } from './blockPictureLayout'

export { MAX_PICTURE_PIXELS, EMPTY_PICTURE } from './blockPictureLayout'

function checkedDataUrl(canvas: HTMLCanvasElement): string {
  const url = canvas.width > 0 && canvas.height > 0 ? canvas.toDataURL('image/png') : ''
  if (!url.startsWith('data:image/png;base64,') || url.length <= 'data:image/png;base64,'.length) throw new Error(EMPTY_PICTURE)
  return url
}

/**
 * How long a picture on a page may take to load before the page is taken as it is. Generous: on a
 * busy machine decoding a large picture took longer than 4 s, and the copy then silently lacked it.
 */
const PICTURE_WAIT_MS = 15000

/** Every picture node below a scene node. */
function pictureNodes(node: IUI, out: SceneImage[] = []): SceneImage[] {
  if (node instanceof SceneImage) out.push(node)
  for (const child of (node.children ?? []) as IUI[]) pictureNodes(child, out)
  return out
}

/** Resolves once every picture of the scene has loaded (or failed, or taken too long). */
function picturesLoaded(root: IUI): Promise<void> {
  const waiting = pictureNodes(root).filter((image) => !image.ready)
  return Promise.all(
    waiting.map(
      (image) =>
        new Promise<void>((done) => {
          const timer = setTimeout(done, PICTURE_WAIT_MS)
          const finish = () => {
            clearTimeout(timer)
            done()
          }
          image.once(ImageEvent.LOADED, finish)
          image.once(ImageEvent.ERROR, finish)
        }),
    ),
  ).then(() => undefined)
}

/** Makes the pictures the painter shows from its caches ready before a page is painted for export. */
async function preparePictures(blocks: readonly BlockRecord[]): Promise<void> {
  await Promise.all(
    blocks.map((b) => {
      if (b.kind === 'image' && b.image?.md5) return renderedImage(b.image.md5, b.image.crop, b.image.effect ?? null)
      if (b.kind === 'drawing' && b.drawing?.imageMd5) return assetObjectUrl(b.drawing.imageMd5)
      return null
    }),
  )
}

/**
 * Paints the scene into its canvas before returning. A plain `forceRender` only asks for a paint at
 * the next frame: a copy taken right after it shows what the first frame painted, which lacks every
 * picture that was still decoding then. A scene whose first frame has not ended yet cannot be painted
 * at once, so that frame is awaited first (at most as long as a picture may take to load).
 */
async function renderNow(app: Leafer): Promise<void> {
  if (!app.viewReady) {
    await new Promise<void>((done) => {
      const timer = setTimeout(done, PICTURE_WAIT_MS)
      app.once(RenderEvent.END, () => {
        clearTimeout(timer)
        done()
      })
    })
  }
  app.forceRender(undefined, true)
}

/** One page's part painted with only the blocks, as a canvas of the part's pixels. */
async function paintPart(page: PageRecord, ids: ReadonlySet<string>, part: MmRect, scale: number, r: number, parts: Partial<PaintContext>): Promise<HTMLCanvasElement> {
  const k = pxPerMm(scale)
  const w = Math.max(1, Math.round(page.w * k))
  const h = Math.max(1, Math.round(page.h * k))
  const view = document.createElement('canvas')
  const app = new Leafer({ view, width: w, height: h, pixelRatio: r, start: true })
  const scene = new LeaferScene(app)
  try {
    paintPage(scene, page, pageContext(scale, { scheduleDraw: () => {}, ...parts }), { only: ids, shapes: true })
    await picturesLoaded(app as unknown as IUI)
    await renderNow(app)
    const out = document.createElement('canvas')
    out.width = Math.max(1, Math.round(part.w * k * r))
    out.height = Math.max(1, Math.round(part.h * k * r))
    const g = out.getContext('2d')
    if (!g) throw new Error(EMPTY_PICTURE)
    g.fillStyle = '#ffffff'
    g.fillRect(0, 0, out.width, out.height)
    g.drawImage(view, Math.round(part.x * k * r), Math.round(part.y * k * r), out.width, out.height, 0, 0, out.width, out.height)
    return out
  } finally {
    scene.destroy()
    app.destroy()
  }
}

/**
 * The blocks as one PNG data URL, or null when no page lays any of them out, painted as at this
 * zoom scale. Throws when the picture comes out empty.
 */
export async function blocksPicture(pages: readonly PageRecord[], idList: readonly string[], scale: number, parts: Partial<PaintContext>): Promise<string | null> {
  const ids = new Set(idList)
  const k = pxPerMm(scale)
  const found = pages.flatMap((page) => {
    const part = pagePart(page, ids)
    return part ? [{ page, part }] : []
  })
  if (found.length === 0) return null
  const ratio = partsRatio(found, k)
  await preparePictures(found.flatMap(({ page }) => [...page.blocks, ...page.headerFooterBlocks].filter((l) => ids.has(l.block.id)).map((l) => l.block)))
  const canvases: HTMLCanvasElement[] = []
  for (const { page, part } of found) canvases.push(await paintPart(page, ids, part, scale, ratio, parts))
  if (canvases.length === 1) return checkedDataUrl(canvases[0])
  const layout = stackLayout(canvases)
  const sheet = document.createElement('canvas')
  sheet.width = layout.width
  sheet.height = layout.height
  const g = sheet.getContext('2d')
  if (!g) throw new Error(EMPTY_PICTURE)
  g.fillStyle = '#ffffff'
  g.fillRect(0, 0, sheet.width, sheet.height)
  canvases.forEach((c, i) => g.drawImage(c, 0, layout.tops[i]))
  return checkedDataUrl(sheet)
}
