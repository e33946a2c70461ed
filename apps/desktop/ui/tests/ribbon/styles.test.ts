// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import HomeStylesGroup from '../../src/ribbon/home/HomeStylesGroup.vue'
import { builtInStyles } from '../../src/model/styles'
import {
  clampPage, fillStyleForm, newStyleName, pageCount, pageOfStyle, pickStyleKeys, styleFormPatch, touchesStyleKeys,
} from '../../src/ribbon/home/styleGallery'
import { answer, docOf, questions, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from './mountTab'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const text = (id: string, y: number, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y, w: 80, h: 10, locked: false, text: id, ...extra })
const shownStyles = () => [...document.querySelectorAll('.styles > [data-style]')].map((e) => e.getAttribute('data-style'))
const menuEntries = () => [...document.querySelectorAll('.styles-menu button')].map((b) => b.textContent!.trim())
const rightClick = async (selector: string) => {
  document.querySelector(selector)!.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 10, clientY: 10 }))
  await nextTick()
}

describe('style gallery reading', () => {
  it('pages the list by three and finds the page of a style', () => {
    const styles = builtInStyles()
    expect(pageCount(styles.length)).toBe(2)
    expect(pageCount(0)).toBe(1)
    expect(pageOfStyle(styles, 'h4')).toBe(1)
    expect(pageOfStyle(styles, 'gone')).toBeNull()
    expect(clampPage(5, 4)).toBe(1)
    expect(newStyleName(7)).toBe('样式 8')
  })

  it('reads every style key of a block, absent ones included', () => {
    const keys = pickStyleKeys({ fontSize: 12, bold: true } as never)
    expect(keys).toMatchObject({ fontSize: 12, bold: true })
    expect('lineHeight' in keys && keys.lineHeight === undefined).toBe(true)
    expect(touchesStyleKeys({ x: 1 })).toBe(false)
    expect(touchesStyleKeys({ x: 1, indent: 2 })).toBe(true)
  })

  it('fills the form from a patch and saves only the lengths above 0', () => {
    const form = fillStyleForm({ name: '甲', patch: { outlineLevel: 9, fontSize: 0, align: 'justify', bold: 'yes', lineHeight: 0, indent: 2 } as never })
    expect(form).toMatchObject({ outlineLevel: 4, fontSize: 10.5, align: 'left', bold: false, fontFamily: 'SimSun' })
    const patch = styleFormPatch(form)
    expect(patch).toMatchObject({ fontFamily: 'SimSun', fontSize: 10.5, indent: 2, outlineLevel: 4, color: '' })
    expect('lineHeight' in patch || 'spaceBefore' in patch).toBe(false)
  })
})

describe('styles group on an editor', () => {
  const doc = () => docOf([section([text('a', 20), text('b', 40, { styleId: 'h4' }), text('c', 60)])])

  it('shows two pages of the built-in styles and turns to the page of the selected block\'s style', async () => {
    const m = await mountOn(HomeStylesGroup, doc())
    expect(shownStyles()).toEqual(['body', 'h1', 'h2'])
    expect(m.disabled('stylesPrev')).toBe(true)
    m.ctx.selectBlockById(0, 'b')
    await nextTick()
    expect(shownStyles()).toEqual(['h3', 'h4', 'sub'])
    expect(m.disabled('stylesNext')).toBe(true)
    expect(document.querySelector('.styles > [data-style="h4"]')!.classList.contains('is-current')).toBe(true)
    m.unmount()
  })

  it('applies a style by click and offers only "应用样式" in a document', async () => {
    const m = await mountOn(HomeStylesGroup, doc())
    m.ctx.selectBlockById(0, 'a')
    await nextTick()
    await m.click('.styles > [data-style="h1"]')
    expect(m.block('a')).toMatchObject({ styleId: 'h1', fontFamily: 'SimHei', fontSize: 16, bold: true })
    await rightClick('.styles > [data-style="h2"]')
    expect(menuEntries()).toEqual(['应用样式'])
    await m.click('[data-command="stylesLibrary"] .ribbon-popup__trigger')
    expect(document.querySelector('[data-command="newStyle"]')).toBeNull()
    m.unmount()
  })

  it('adds, updates and deletes styles in a template, the users of a style following it', async () => {
    const m = await mountOn(HomeStylesGroup, doc(), { template: true, whole: true })
    m.ctx.selectBlockById(0, 'a')
    await nextTick()
    // New style from the selected block; it is given to that block.
    await m.click('[data-command="stylesLibrary"] .ribbon-popup__trigger')
    await m.click('[data-command="newStyle"]')
    const name = document.querySelector('.style-editor [data-field="name"]') as HTMLInputElement
    expect(name.value).toBe('样式 7')
    name.value = '工步'
    name.dispatchEvent(new Event('input'))
    const size = document.querySelector('.style-editor [data-field="fontSize"]') as HTMLSelectElement
    size.value = '14'
    size.dispatchEvent(new Event('change'))
    await m.click('.style-editor [data-action="save"]')
    const added = m.ctx.styles.value.find((s) => s.name === '工步')!
    expect(added.patch).toMatchObject({ fontSize: 14, outlineLevel: 0 })
    expect(m.block('a')).toMatchObject({ styleId: added.id, fontSize: 14 })

    // A second block gets it from the library.
    m.ctx.selectBlockById(0, 'c')
    await nextTick()
    await m.click('[data-command="stylesLibrary"] .ribbon-popup__trigger')
    await m.click(`.library [data-style="${added.id}"]`)
    expect(m.block('c').styleId).toBe(added.id)

    // Changing it through its menu changes both blocks.
    await rightClick(`.styles > [data-style="${added.id}"]`)
    expect(menuEntries()).toEqual(['应用样式', '用选中内容更新此样式', '修改样式…', '删除样式'])
    await m.click('[data-menu="edit"]')
    expect((document.querySelector('.style-editor [data-field="fontSize"]') as HTMLSelectElement).value).toBe('14')
    const sizeNow = document.querySelector('.style-editor [data-field="fontSize"]') as HTMLSelectElement
    sizeNow.value = '18'
    sizeNow.dispatchEvent(new Event('change'))
    await m.click('.style-editor [data-action="save"]')
    expect([m.block('a').fontSize, m.block('c').fontSize]).toEqual([18, 18])
    expect(m.block('b').fontSize).not.toBe(18)

    // "用选中内容更新此样式" takes the selected block's keys.
    m.block('c').italic = true
    await rightClick(`.styles > [data-style="${added.id}"]`)
    await m.click('[data-menu="updateFromSelection"]')
    expect(m.block('a').italic).toBe(true)

    // Deleting asks first; declined, nothing changes; confirmed, the users keep their format.
    answer.value = false
    await rightClick(`.styles > [data-style="${added.id}"]`)
    await m.click('[data-menu="delete"]')
    await new Promise((r) => setTimeout(r, 0))
    expect(questions.at(-1)).toEqual(['删除样式「工步」？已用它的块保留当前格式，只断开样式引用。', '删除样式'])
    expect(m.ctx.styles.value.some((s) => s.id === added.id)).toBe(true)
    answer.value = true
    await rightClick(`.styles > [data-style="${added.id}"]`)
    await m.click('[data-menu="delete"]')
    await new Promise((r) => setTimeout(r, 0))
    expect(m.ctx.styles.value.some((s) => s.id === added.id)).toBe(false)
    expect(m.block('a')).toMatchObject({ fontSize: 18 })
    expect(m.block('a').styleId).toBeUndefined()
    m.unmount()
  })
})
