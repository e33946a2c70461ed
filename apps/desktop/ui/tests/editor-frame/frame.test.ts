// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { clampZoom, fitZoom } from '../../src/editor/frame/zoom'
import { parsePaneState } from '../../src/editor/frame/paneState'
import { box, docOf, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

beforeEach(() => localStorage.clear())
afterEach(resetEnvironment)

describe('zoom', () => {
  it.each([
    ['zoom in near the top', 1.95, 'zoomIn', 2],
    ['zoom out near the bottom', 0.3, 'zoomOut', 0.25],
    ['zoom in by a tenth', 1, 'zoomIn', 1.1],
    ['zoom out by a tenth', 0.7, 'zoomOut', 0.6],
  ] as const)('%s', async (_n, start, op, expected) => {
    const { ctx } = await openEditor(docOf([section([])]))
    ctx.scale.value = start
    ctx[op]()
    expect(ctx.scale.value).toBe(expected)
  })

  it('keeps a written zoom within its limits, rounded to hundredths', async () => {
    const { ctx } = await openEditor(docOf([section([])]))
    ctx.scale.value = 7
    await nextTick()
    expect(ctx.scale.value).toBe(2)
    expect(clampZoom(0.333)).toBe(0.33)
    expect(clampZoom(Number.NaN)).toBe(1)
  })

  it('fits the largest page into the visible canvas, rounded down', () => {
    // A4 landscape: 297 x 210 mm = 1122.5 x 793.7 px at zoom 1.
    expect(fitZoom({ width: 1146, height: 875 }, [{ w: 297, h: 210 }])).toBe(1)
    expect(fitZoom({ width: 600, height: 900 }, [{ w: 297, h: 210 }, { w: 210, h: 297 }])).toBe(0.51)
    expect(fitZoom({ width: 10, height: 10 }, [{ w: 297, h: 210 }])).toBe(0.25)
  })
})

describe('pane state', () => {
  it.each([
    ['nothing stored', null, null],
    ['garbage', '{nope', null],
    ['both hidden', '{"nav":false,"props":false}', { nav: false, props: false }],
    ['anything but false shows', '{"nav":0,"props":"x"}', { nav: true, props: true }],
  ])('reads %s', (_n, text, expected) => {
    expect(parsePaneState(text)).toEqual(expected)
  })

  it('keeps each change under the user key and starts from it', async () => {
    const first = await openEditor(docOf([section([])]))
    expect(first.ctx.showNav.value).toBe(true)
    first.ctx.toggleRight()
    await nextTick()
    expect(JSON.parse(localStorage.getItem('rovel.quon.panes:anon')!)).toEqual({ nav: true, props: false })
    const second = await openEditor(docOf([section([])]))
    expect(second.ctx.rightOpen.value).toBe(false)
  })

  it('hides navigation in a typed template opened for the first time, then remembers it apart', async () => {
    localStorage.setItem('rovel.quon.panes:anon', '{"nav":true,"props":true}')
    const first = await openEditor(docOf([section([])]), { template: true })
    expect(first.ctx.showNav.value).toBe(false)
    first.ctx.showNav.value = true
    await nextTick()
    expect(JSON.parse(localStorage.getItem('rovel.quon.panes:template:anon')!).nav).toBe(true)
    expect(JSON.parse(localStorage.getItem('rovel.quon.panes:anon')!).nav).toBe(true)
    const second = await openEditor(docOf([section([])]), { template: true })
    expect(second.ctx.showNav.value).toBe(true)
  })
})

describe('header and footer editing', () => {
  it('ends when another section becomes active, and clears the selection when set', async () => {
    const { editor, ctx } = await openEditor(docOf([section([box('a', 20, 20)]), section([])]), { template: true, whole: true })
    ctx.selectBlockById(0, 'a')
    editor.frame.editArea(0, 'footer')
    expect([ctx.headerFooterEditing.value, ctx.headerFooterSection.value, ctx.tab.value]).toEqual(['footer', 0, 'layout'])
    expect(ctx.selectedIds.value).toEqual([])
    ctx.selectSectionTarget(1)
    editor.core.activeSection.value = 1
    await nextTick()
    expect(ctx.headerFooterEditing.value).toBeNull()
    expect(editor.core.areaEditing.value).toBeNull()
  })
})
