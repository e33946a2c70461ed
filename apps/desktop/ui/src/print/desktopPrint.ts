// The desktop's print provider: pages as vector SVG (see printPages), the canvas's text layout,
// pictures read from the asset store and inlined, progress in the app's loading mask.
import { ElLoading } from 'element-plus'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { assetObjectUrl, holdObjectUrl } from '../images/assetUrls'
import { renderedImage } from '../images/renderedImages'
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

function dataUrlOf(blob: Blob): Promise<string> {
  return new Promise((resolve) => {
    const reader = new FileReader()
    reader.onload = () => resolve(typeof reader.result === 'string' ? reader.result : '')
    reader.onerror = () => resolve('')
    reader.readAsDataURL(blob)
  })
}

async function inline(url: string): Promise<string> {
  if (url.startsWith('data:')) return url
  const release = holdObjectUrl(url)
  try {
    const response = await fetch(url)
    return response.ok ? await dataUrlOf(await response.blob()) : ''
  } catch {
    return ''
  } finally {
    release()
  }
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

export const desktopPrintProvider = createPrintPages({ layoutText: leaferTextLayout, preparePictures, inline, showProgress, pause })
