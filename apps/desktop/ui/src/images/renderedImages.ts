// Cropped and filtered renderings of image assets as PNG data URLs. A
// filtered rendering first makes (and caches) the crop alone, so a page can
// show the plain crop while the filters are being computed.

import { base64ToBytes } from '../host/wire'
import type { ImageEffect } from '../model/types'
import { assetObjectUrl, assetObjectUrlNow } from './assetUrls'
import { cropRegion, normaliseCrop, type ImageCrop } from './crop'
import { effectFilterCss, filterValues, hasImageFilters } from './effects'
import { InsertionCache } from './insertionCache'
import { loadPicture, type Picture } from './pictures'
import { renderingKey } from './renderKey'
import { reportSize } from '../shell/lifeProbe'

export const RENDERED_LIMIT = 60

const rendered = new InsertionCache<string>(RENDERED_LIMIT)
const pending = new Map<string, Promise<string>>()
reportSize('rendered pictures', () => rendered.size)

function drawPng(picture: Picture, crop: ImageCrop | null, filter: string): string {
  const region = cropRegion(crop, picture.width, picture.height)
  const canvas = document.createElement('canvas')
  canvas.width = region.w
  canvas.height = region.h
  const context = canvas.getContext('2d')
  if (!context) return ''
  if (filter) context.filter = filter
  context.drawImage(picture.source, region.x, region.y, region.w, region.h, 0, 0, region.w, region.h)
  return canvas.toDataURL('image/png')
}

/** Shares one result among concurrent requests for a key and caches what it gives. */
function once(key: string, work: () => Promise<string>): Promise<string> {
  const hit = rendered.get(key)
  if (hit) return Promise.resolve(hit)
  const running = pending.get(key)
  if (running) return running
  const job = work()
    .then((url) => {
      if (url) rendered.set(key, url)
      return url
    })
    .catch(() => '')
    .finally(() => pending.delete(key))
  pending.set(key, job)
  return job
}

async function pictureOf(md5: string): Promise<Picture | null> {
  return loadPicture(await assetObjectUrl(md5))
}

/**
 * What can be shown at once for an image: without crop and filters the cached
 * asset URL; else the cached rendering, else the cached crop alone, else the
 * asset URL. The empty text when nothing is ready.
 */
export function renderedImageNow(md5: string, crop: unknown, effect: ImageEffect | null | undefined): string {
  if (!md5) return ''
  const normal = normaliseCrop(crop)
  const filters = hasImageFilters(effect)
  if (!normal && !filters) return assetObjectUrlNow(md5)
  return rendered.get(renderingKey(md5, normal, effect)) || rendered.get(renderingKey(md5, normal, null)) || assetObjectUrlNow(md5)
}

/**
 * The cropped and filtered picture as a PNG data URL; the asset URL when
 * there is neither crop nor filters; the empty text when the picture cannot
 * be loaded.
 */
export function renderedImage(md5: string, crop: unknown, effect: ImageEffect | null | undefined): Promise<string> {
  if (!md5) return Promise.resolve('')
  const normal = normaliseCrop(crop)
  const filters = hasImageFilters(effect)
  if (!normal && !filters) return assetObjectUrl(md5)
  const plainKey = renderingKey(md5, normal, null)
  const plain = normal ? once(plainKey, async () => {
    const picture = await pictureOf(md5)
    return picture ? drawPng(picture, normal, '') : ''
  }) : null
  if (!filters) return plain as Promise<string>
  return once(renderingKey(md5, normal, effect), async () => {
    if (plain) await plain
    const picture = await pictureOf(md5)
    if (!picture) return ''
    const height = cropRegion(normal, picture.width, picture.height).h
    return drawPng(picture, normal, effectFilterCss(effect, filterValues(effect).blur * height))
  })
}

/** The asset's picture size in pixels, or null when it cannot be decoded. */
export async function imageNaturalSize(md5: string): Promise<{ w: number; h: number } | null> {
  if (!md5) return null
  const picture = await pictureOf(md5)
  return picture ? { w: picture.width, h: picture.height } : null
}

/** PNG bytes of the cropped part without effects, or null (no crop, or no picture). */
export async function croppedImagePng(md5: string, crop: unknown): Promise<Blob | null> {
  const normal = normaliseCrop(crop)
  if (!md5 || !normal) return null
  const url = await renderedImage(md5, normal, null)
  return dataUrlBlob(url)
}

/**
 * The bytes of a data URL (base64 or not), decoded here rather than fetched: the page's content
 * security policy lets scripts connect to its own origin only.
 */
export function dataUrlBlob(url: string): Blob | null {
  const match = /^data:([^,]*?)(;base64)?,(.*)$/s.exec(url)
  if (!match) return null
  const type = match[1].split(';')[0]
  try {
    return new Blob([match[2] ? (base64ToBytes(match[3]) as Uint8Array<ArrayBuffer>) : decodeURIComponent(match[3])], { type })
  } catch {
    return null
  }
}

export function clearRenderedImages(): void {
  pending.clear()
  rendered.clear()
}
