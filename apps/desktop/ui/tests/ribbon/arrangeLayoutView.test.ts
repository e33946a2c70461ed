// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import ArrangeTab from '../../src/ribbon/arrange/ArrangeTab.vue'
import LayoutTab from '../../src/ribbon/layout/LayoutTab.vue'
import ViewTab from '../../src/ribbon/view/ViewTab.vue'
import { ALIGN_COMMANDS, GROUP_COMMANDS, LAYER_COMMANDS, SIZE_COMMANDS } from '../../src/ribbon/arrange/arrangeCommands'
import { layoutGroups, marginEntry, orientationOf, paperKeyOf, sizeDescription, sizeNameOf } from '../../src/ribbon/layout/layoutChoices'
import { markedZoom, zoomFromPercent } from '../../src/ribbon/view/zoomChoices'
import { box, docOf, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from './mountTab'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const ALL = [...ALIGN_COMMANDS, ...SIZE_COMMANDS, ...LAYER_COMMANDS, ...GROUP_COMMANDS]
const enabledWith = (selectedCount: number, canGroup = false, canUngroup = false) =>
  ALL.filter((c) => c.enabled({ selectedCount, canGroup, canUngroup })).map((c) => c.key)

describe('arrange commands', () => {
  it.each([
    [0, []],
    [1, ['align-left', 'align-center', 'align-right', 'align-top', 'align-middle', 'align-bottom', 'layer-up', 'layer-down', 'layer-top', 'layer-bottom']],
    [2, ['align-left', 'align-center', 'align-right', 'align-top', 'align-middle', 'align-bottom', 'same-width', 'same-height', 'layer-up', 'layer-down', 'layer-top', 'layer-bottom']],
    [3, ['align-left', 'align-center', 'align-right', 'align-top', 'align-middle', 'align-bottom', 'distribute-h', 'distribute-v', 'same-width', 'same-height', 'layer-up', 'layer-down', 'layer-top', 'layer-bottom']],
  ])('with %i selected enables %j', (count, keys) => expect(enabledWith(count)).toEqual(keys))

  it('groups by the editor\'s own judgement', () => {
    expect(enabledWith(2, true, false)).toContain('group')
    expect(enabledWith(2, false, true)).toContain('ungroup')
    expect(enabledWith(2, false, true)).not.toContain('group')
  })

  it('aligns, distributes, sizes, rotates and orders the selected blocks on an editor', async () => {
    const m = await mountOn(ArrangeTab, docOf([section([box('a', 20, 20, 20, 10), box('b', 60, 40, 30, 10), box('c', 150, 30, 20, 20)])]))
    const at = m.ctx.doc.value!.pages.findIndex((p) => p.blocks.some((b) => b.id === 'a'))
    m.ctx.selectMany(['a', 'b', 'c'].map((id) => ({ section: at, block: id })))
    await nextTick()
    await m.click('[data-command="align-top"]')
    expect(['a', 'b', 'c'].map((id) => m.block(id).y)).toEqual([20, 20, 20])
    await m.click('[data-command="distribute-h"]')
    // 20 + 20 … 150 leaves 130 − 30 for two equal gaps of 40.
    expect(['a', 'b', 'c'].map((id) => m.block(id).x)).toEqual([20, 80, 150])
    await m.click('[data-command="same-height"]')
    expect(m.block('c').h).toBe(10)
    m.ctx.selectMany([{ section: at, block: 'a' }])
    await nextTick()
    expect([m.disabled('distribute-h'), m.disabled('same-width')]).toEqual([true, true])
    await m.click('[data-command="rotate-90"]')
    expect(m.block('a').rotation).toBe(90)
    expect(m.cmd('rotate-90')!.classList.contains('is-active')).toBe(true)
    await m.click('[data-command="layer-top"]')
    expect(m.blockIds(at)).toEqual(['b', 'c', 'a'])
    m.unmount()
  })
})

describe('layout tab', () => {
  it('reads orientation and size from the paper key and keeps the other when one changes', () => {
    expect([orientationOf('A3P'), sizeNameOf('A3P')]).toEqual(['P', 'A3'])
    expect(paperKeyOf(sizeNameOf('A3P'), 'L')).toBe('A3L')
    expect(paperKeyOf('A4', orientationOf('A3L'))).toBe('A4L')
    expect(sizeDescription('A4')).toBe('21 厘米 × 29.7 厘米')
    expect(sizeDescription('A3')).toBe('29.7 厘米 × 42 厘米')
  })

  it.each([
    ['', 15],
    ['3', 5],
    ['20.4', 20],
    ['80', 50],
    ['x', 15],
  ])('a margin entry of "%s" stores %i', (entry, stored) => expect(marginEntry(entry)).toBe(stored))

  it('shows the page groups in template design and the header groups while a header is edited', () => {
    expect(layoutGroups(false, null)).toEqual({ design: false, headerFooter: false })
    expect(layoutGroups(false, 'footer')).toEqual({ design: false, headerFooter: true })
    expect(layoutGroups(true, null)).toEqual({ design: true, headerFooter: false })
  })

  it('sets paper, margins and the default paper of a template, laying the pages out again', async () => {
    const m = await mountOn(LayoutTab, docOf([section([box('a', 20, 20)], { paper: 'A3P' })]), { template: true })
    await m.click('[data-command="orientation"] .ribbon-popup__trigger')
    expect(document.querySelector('.layout-choices [data-choice="P"]')!.classList.contains('is-current')).toBe(true)
    await m.click('.layout-choices [data-choice="L"]')
    expect(m.ctx.doc.value!.pages[0].paper).toBe('A3L')
    await m.click('[data-command="paperSize"] .ribbon-popup__trigger')
    await m.click('.layout-choices [data-choice="A4"]')
    expect(m.ctx.doc.value!.pages[0].paper).toBe('A4L')
    expect(m.pagesOf(0)[0]).toMatchObject({ w: 297, h: 210 })
    await m.change('[data-margin="left"]', '25')
    expect(m.pagesOf(0)[0].marginLeft).toBe(25)
    await m.change('[data-field="docPaper"]', 'A3P')
    expect(m.ctx.doc.value!.paper).toBe('A3P')
    expect(document.querySelector('[data-command="pageToken"]')).toBeNull()
    m.unmount()
  })

  it('offers only the header groups in a document, and inserts a page token into the edited header', async () => {
    const header = { id: 'h', kind: 'text', layout: 'float', headerFooterArea: 'header', x: 0, y: -10, w: 80, h: 8, locked: false, text: '页眉' }
    const m = await mountOn(LayoutTab, docOf([section([box('a', 20, 20), header])]))
    const at = m.ctx.doc.value!.pages.findIndex((p) => p.blocks.some((b) => b.id === 'a'))
    expect(m.el.textContent!.trim()).toBe('')
    m.editor.frame.editArea(at, 'header')
    await nextTick()
    expect([...m.el.querySelectorAll('.ribbon-group__title')].map((t) => t.textContent)).toEqual(['页眉页脚', '选项'])
    const firstPage = document.querySelector('[data-field="firstPageDifferent"]') as HTMLInputElement
    firstPage.checked = true
    firstPage.dispatchEvent(new Event('change'))
    await nextTick()
    expect(m.ctx.doc.value!.pages[at].firstPageDifferent).toBe(true)
    const inserted: string[] = []
    m.editor.frame.attachViews({ viewSize: () => null, scrollToPage() {}, insertToken: (t) => inserted.push(t) })
    m.ctx.selectBlockById(at, 'h')
    await m.click('[data-command="pageToken"] .ribbon-popup__trigger')
    await m.change('[data-field="tokenField"]', 'totalPages')
    await m.change('[data-field="tokenFormat"]', 'roman')
    await m.click('[data-action="insertToken"]')
    expect(inserted).toEqual(['{{quon:totalPages:roman}}'])
    m.unmount()
  })
})

describe('view tab', () => {
  it.each([
    [1, 100],
    [1.3, 'custom'],
    [0.25, 25],
  ] as const)('a zoom of %s marks %s', (scale, marked) => expect(markedZoom(scale)).toBe(marked))

  it('keeps custom zooms within the limits', () => {
    expect([zoomFromPercent(130), zoomFromPercent(10), zoomFromPercent(500), zoomFromPercent('x')]).toEqual([1.3, 0.25, 2, 1])
  })

  it('sets zoom, page view and panes through the frame', async () => {
    const m = await mountOn(ViewTab, docOf([section([box('a', 20, 20)])]))
    m.ctx.scale.value = 1.3
    await nextTick()
    await m.click('[data-command="zoom"] .ribbon-popup__trigger')
    expect((document.querySelector('[data-field="customZoom"]') as HTMLInputElement).value).toBe('130')
    expect((document.querySelector('[data-zoom="custom"]') as HTMLInputElement).checked).toBe(true)
    await m.change('[data-zoom="50"]', 'on')
    expect(m.ctx.scale.value).toBe(0.5)
    await m.change('[data-field="customZoom"]', '300')
    expect(m.ctx.scale.value).toBe(2)
    await m.click('[data-command="zoom100"]')
    expect(m.ctx.scale.value).toBe(1)
    await m.click('[data-command="view-double"]')
    expect(m.ctx.pageView.value).toBe('double')
    const nav = document.querySelector('[data-field="showNav"]') as HTMLInputElement
    nav.click()
    await nextTick()
    expect(m.ctx.showNav.value).toBe(false)
    m.unmount()
  })
})
