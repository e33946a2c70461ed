import { describe, expect, it } from 'vitest'
import { fitRect, geometryToWrite, planOpening, readDialogGeometry, resizeFromHandle } from '../../src/shell/dialogGeometry'

const viewport = { width: 1280, height: 800 }

describe('dialog frame geometry', () => {
  it.each([
    [null],
    ['{oops'],
    ['{"width":0,"height":300}'],
    ['{"width":"500","height":300}'],
    ['{"width":500}'],
  ])('reads %j as no geometry', (text) => {
    expect(readDialogGeometry(text)).toBeNull()
  })

  it('fills in missing corner and window size', () => {
    expect(readDialogGeometry('{"width":500,"height":300}')).toEqual({ maximized: false, left: 0, top: 0, width: 500, height: 300, vw: -1, vh: -1 })
  })

  it.each([
    [{ left: 10, top: 10, width: 100, height: 100 }, { left: 10, top: 10, width: 360, height: 220 }],
    [{ left: 2000, top: -5, width: 600, height: 400 }, { left: 680, top: 0, width: 600, height: 400 }],
    [{ left: 0, top: 0, width: 5000, height: 5000 }, { left: 0, top: 0, width: 1264, height: 784 }],
  ])('fits %j into the window as %j', (rect, fitted) => {
    expect(fitRect(rect, viewport)).toEqual(fitted)
  })

  it('keeps the minimum size in a window smaller than it', () => {
    expect(fitRect({ left: 50, top: 50, width: 400, height: 300 }, { width: 300, height: 200 })).toEqual({ left: 0, top: 0, width: 360, height: 220 })
  })

  it('opens at the stored rectangle only when taken at the same window size', () => {
    const stored = { maximized: false, left: 20, top: 30, width: 700, height: 500, vw: 1280, vh: 800 }
    expect(planOpening(stored, viewport, true, false)).toEqual({ pending: { left: 20, top: 30, width: 700, height: 500 }, restoreTo: { left: 20, top: 30, width: 700, height: 500 }, maximized: false })
    const elsewhere = { ...stored, vw: 1920, vh: 1080 }
    expect(planOpening(elsewhere, viewport, true, false)).toEqual({ pending: null, restoreTo: null, maximized: true })
    expect(planOpening(elsewhere, viewport, false, true)).toEqual({ pending: null, restoreTo: null, maximized: false })
    expect(planOpening(null, viewport, true, true).maximized).toBe(true)
    expect(planOpening({ ...stored, maximized: true }, viewport, true, false)).toMatchObject({ pending: null, maximized: true })
  })

  it('writes the live rectangle, or the stored one while maximised, or the defaults', () => {
    const stored = { maximized: false, left: 1, top: 2, width: 700, height: 500, vw: 100, vh: 100 }
    expect(geometryToWrite(false, { left: 5, top: 6, width: 640, height: 480 }, stored, viewport)).toEqual({ maximized: false, left: 5, top: 6, width: 640, height: 480, vw: 1280, vh: 800 })
    expect(geometryToWrite(true, { left: 5, top: 6, width: 640, height: 480 }, stored, viewport)).toEqual({ maximized: true, left: 1, top: 2, width: 700, height: 500, vw: 1280, vh: 800 })
    expect(geometryToWrite(false, { left: 5, top: 6, width: 0, height: 0 }, null, viewport)).toEqual({ maximized: false, left: 0, top: 0, width: 1180, height: 800, vw: 1280, vh: 800 })
  })

  it('drags the west handle: narrower with the left edge following until 360', () => {
    const start = { left: 100, top: 100, width: 500, height: 400 }
    expect(resizeFromHandle(start, 'w', 50, 0)).toEqual({ left: 150, top: 100, width: 450, height: 400 })
    expect(resizeFromHandle(start, 'w', 300, 0)).toEqual({ left: 240, top: 100, width: 360, height: 400 })
    expect(resizeFromHandle(start, 'se', 20, 30)).toEqual({ left: 100, top: 100, width: 520, height: 430 })
    expect(resizeFromHandle(start, 'nw', -10, 500)).toEqual({ left: 90, top: 280, width: 510, height: 220 })
  })
})
