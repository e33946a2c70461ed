import { describe, expect, it } from 'vitest'
import {
  drawingFileRefusal, heightForRatio, heightFromPicture, newMediaBox, resetCropBox, selectionWindow,
} from '../../src/editor/insertion/mediaPlacement'
import { boundedPictureSize, MAX_PICTURE_PIXELS, MAX_PICTURE_SIDE, preparePicture, UNREADABLE_PICTURE, type PictureCodec } from '../../src/images/imageFile'

const margins15 = { top: 15, right: 15, bottom: 15, left: 15 }

describe('sizing blocks from their pictures', () => {
  it.each([
    // paper, margins, ratio, page index -> box
    ['a tall drawing on A4 landscape shrinks to the content height, centred', { w: 297, h: 210 }, margins15, 2, 0, { x: 103.5, y: 15, w: 90, h: 180 }],
    ['a wide picture keeps 150 mm, centred on the second page', { w: 297, h: 210 }, margins15, 0.5, 1, { x: 73.5, y: 210 + 67.5, w: 150, h: 75 }],
    ['a narrow paper limits the width to its content', { w: 100, h: 300 }, { top: 10, right: 10, bottom: 10, left: 10 }, 1, 0, { x: 10, y: 110, w: 80, h: 80 }],
    ['margins wider than the paper still leave 20 mm', { w: 40, h: 40 }, { top: 30, right: 30, bottom: 30, left: 30 }, 1, 0, { x: 10, y: 10, w: 20, h: 20 }],
  ])('%s', (_name, paper, margins, ratio, page, box) => {
    expect(newMediaBox(paper, margins, ratio, page)).toEqual(box)
  })

  it.each([
    [100, 0.5, 50],
    [0, 0.5, 60], // a block without width is sized from 120 mm
    [10, 0.1, 8], // never lower than 8 mm
  ])('a block %d mm wide with ratio %d gets height %d', (w, ratio, h) => {
    expect(heightForRatio(w, ratio)).toBe(h)
  })

  it.each([
    ['400 x 300 cropped to its left half, 100 mm wide', { w: 400, h: 300 }, [0, 0, 0.5, 1], 100, 150],
    ['the whole picture at no width uses 120 mm', { w: 200, h: 100 }, null, 0, 60],
    ['a crop 0.004 wide counts as none', { w: 400, h: 300 }, [0, 0, 0.004, 1], 100, 75],
    ['no picture size gives nothing', { w: 0, h: 300 }, null, 100, null],
  ])('"重设大小": %s', (_n, natural, crop, w, h) => {
    expect(heightFromPicture(natural, crop, w)).toBe(h)
  })

  it.each([
    [[0, 0, 10, 5], [0, 0, 10, 5]],
    [[10, 0, 0, 5], null],
    [[0, 0, 10, 0], null],
    [[0, 0, Number.NaN, 5], null],
    [null, null],
  ])('window %j counts as %j', (window, expected) => {
    expect(selectionWindow(window)).toEqual(expected)
  })
})

describe('resetting a crop keeps the visible part in place', () => {
  it.each([
    ['the centre quarter of a 50 mm block at (100, 100)', { x: 100, y: 100, w: 50, h: 50 }, [0.25, 0.25, 0.75, 0.75], { x: 75, y: 75, w: 100, h: 100 }],
    ['a left crop near the paper edge stops at 0', { x: 5, y: 5, w: 40, h: 20 }, [0.5, 0, 1, 1], { x: 0, y: 5, w: 80, h: 20 }],
    ['no valid crop does nothing', { x: 5, y: 5, w: 40, h: 20 }, [0, 0, 1, 1], null],
  ])('%s', (_n, box, crop, expected) => {
    expect(resetCropBox(box, crop)).toEqual(expected)
  })
})

describe('choosing local drawing files', () => {
  it.each([
    ['底座.DWG', ['dwg', 'dxf'], null],
    ['底座.dxf', ['dwg', 'dxf'], null],
    ['底座.exb', ['dwg', 'dxf'], '当前环境只支持 DWG / DXF 图纸。'],
    ['无扩展名', ['dwg', 'dxf'], '当前环境只支持 DWG / DXF 图纸。'],
    ['底座.dwg', ['dxf'], '当前环境只支持 DXF 图纸（DWG 需先在网页版转换）。'],
  ])('%s with %j', (name, formats, warning) => {
    expect(drawingFileRefusal(name, formats)).toBe(warning)
  })
})

describe('pictures entering a document', () => {
  it.each([
    [1920, 1080, { w: 1920, h: 1080, scaled: false }],
    [20000, 10000, { w: 5792, h: 2896, scaled: true }],
    [6000, 6000, { w: 4096, h: 4096, scaled: true }],
    [100000, 10, { w: MAX_PICTURE_SIDE, h: 1, scaled: true }],
  ])('%d x %d is kept at %j', (w, h, expected) => {
    const size = boundedPictureSize(w, h)
    expect(size).toEqual(expected)
    expect(size.w * size.h).toBeLessThanOrEqual(MAX_PICTURE_PIXELS)
  })

  const fakeCodec = (size: { width: number; height: number } | null): PictureCodec & { encoded: unknown[] } => {
    const encoded: unknown[] = []
    return {
      encoded,
      decode: async () => (size ? { ...size, source: {} as CanvasImageSource } : null),
      encode: async (_s, w, h, type) => {
        encoded.push([w, h, type])
        return new Blob([new Uint8Array(8)], { type })
      },
    }
  }

  it('refuses bytes that do not decode', async () => {
    await expect(preparePicture(new Blob([new Uint8Array([1, 2, 3])]), fakeCodec(null))).rejects.toThrow(UNREADABLE_PICTURE)
    await expect(preparePicture(new Blob([]), fakeCodec({ width: 1, height: 1 }))).rejects.toThrow(UNREADABLE_PICTURE)
  })

  it('keeps a picture within the bounds as it is and scales a huge one, a JPEG staying JPEG', async () => {
    const small = new Blob([new Uint8Array(4)], { type: 'image/png' })
    const codec = fakeCodec({ width: 800, height: 600 })
    expect(await preparePicture(small, codec)).toEqual({ blob: small, width: 800, height: 600, scaled: false })
    const huge = fakeCodec({ width: 12000, height: 9000 })
    const out = await preparePicture(new Blob([new Uint8Array(4)], { type: 'image/jpeg' }), huge)
    expect([out.width, out.height, out.scaled, out.blob.type]).toEqual([4729, 3547, true, 'image/jpeg'])
    expect(huge.encoded).toEqual([[4729, 3547, 'image/jpeg']])
  })
})
