// The desktop's print provider: pages as vector SVG (see printPages), the canvas's text layout,
// pictures read from the asset store (handed to a print job once, or inlined), progress in the
// app's loading mask.
import { ElLoading } from 'element-plus'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { assetObjectUrl, holdObjectUrl, objectUrlBlob } from '../images/assetUrls'
import { dataUrlBlob, renderedImage } from '../images/renderedImages'
import { leaferTextLayout } from '../painter/leaferTextLayout'
import { createPrintPages, type PrintProgress } from './printPages'

/** Starts loading every picture a page shows and waits for them. */
async function preparePictures(page: PageRecord): Promise<void> {
  const loads: Promise<unknown>[] = []
  for (const laid of [...page.blocks, ...page.headerFooterBlocks]) {
    const block = laid.block
    if (block.kind === 'drawing' && block.drawing?.imageMd5) loads.push(assetObjectUrl(block.drawing.imageMd5))
    else if (block.kind === 'image' && block.image?.md5) loads.push(renderedImage(block.image.md5, block.image.crop, block.image.effect ?? null))
  }
  await Promise.all(loads)
}

/** The picture type its first bytes name (asset bytes carry no type of their own). */
export function pictureType(head: Uint8Array): string {
  const starts = (...bytes: number[]) => bytes.every((b, i) => head[i] === b)
  if (starts(0x89, 0x50, 0x4e, 0x47)) return 'image/png'
  if (starts(0xff, 0xd8, 0xff)) return 'image/jpeg'
  if (starts(0x47, 0x49, 0x46)) return 'image/gif'
  if (starts(0x52, 0x49, 0x46, 0x46) && String.fromCharCode(...head.slice(8, 12)) === 'WEBP') return 'image/webp'
  if (starts(0x42, 0x4d)) return 'image/bmp'
  return ''
}

async function dataUrlOf(blob: Blob): Promise<string> {
  const type = blob.type || pictureType(new Uint8Array(await blob.slice(0, 12).arrayBuffer()))
  if (!type) return ''
  const typed = blob.type ? blob : new Blob([blob], { type })
  return new Promise((resolve) => {
    const reader = new FileReader()
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '')
    reader.onerror = () => resolve('')
    reader.readAsDataURL(typed)
  })
}

// The page's security policy lets it fetch nothing but its own files, so an object URL is read
// back from the bytes the asset cache made it from.
async function pictureBlob(url: string): Promise<Blob | null> {
  if (url.startsWith('data:')) return dataUrlBlob(url)
  const release = holdObjectUrl(url)
  try {
    return objectUrlBlob(url) ?? null
  } finally {
    release()
  }
}

async function inline(url: string): Promise<string> {
  if (url.startsWith('data:')) return url
  const blob = await pictureBlob(url)
  return blob ? await dataUrlOf(blob) : ''
}

const progressText = (done: number, total: number) => `正在准备打印：${done} / ${total} 页`

function showProgress(total: number): PrintProgress {
  const mask = ElLoading.service({ fullscreen: true, text: progressText(0, total), background: 'rgba(0,0,0,.25)' })
  return {
    update: (done, all) => mask.setText(progressText(done, all)),
    close: () => mask.close(),
  }
}

// A frame lets the mask show the new count; a hidden view gets no frames, so a timer ends the wait too.
const pause = () =>
  new Promise<void>((resolve) => {
    const timer = setTimeout(resolve, 50)
    requestAnimationFrame(() => {
      clearTimeout(timer)
      resolve()
    })
  })

// The print's text is in the page's language, which the screen's font choice follows too.
const lang = typeof document === 'undefined' ? undefined : document.documentElement.lang || undefined

export const desktopPrintProvider = createPrintPages({ layoutText: leaferTextLayout, lang, preparePictures, inline, pictureBlob, showProgress, pause })
