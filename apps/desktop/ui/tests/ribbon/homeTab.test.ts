// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import HomeTab from '../../src/ribbon/home/HomeTab.vue'
import { lineSpacingShown, paragraphSpacing, scaleFromPercent, shownAlignment, sizeChoices } from '../../src/ribbon/home/homeChoices'
import { lastColour, mixToward, rememberColour, themeGrid } from '../../src/ribbon/home/colorPalette'
import { applyBulletCard, applyNumberCard, markedCard, numberPrefix, removeListMarks } from '../../src/editor/textStyles/listCards'
import { richPlainText } from '../../src/richtext/parseRuns'
import { docOf, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from './mountTab'

afterEach(() => {
  resetEnvironment()
  localStorage.clear()
  document.body.innerHTML = ''
})

const CHIP = '<span class="quon-data" data-src="零件号">A-1</span>'
const textBlock = (id: string, text: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 10, locked: false, text, ...extra })
const tableBlock = { id: 'g', kind: 'table', layout: 'float', x: 20, y: 60, w: 40, h: 20, locked: false, rows: [['a', 'b']], colWidths: [20, 20] }

describe('home tab choices', () => {
  it('adds the current size to the list when it is none of the fixed sizes', () => {
    const labels = sizeChoices(13.3).map((s) => s.label)
    expect(labels.slice(2, 5)).toEqual(['小四', '13.5 磅', '四号'])
    expect(sizeChoices(12).map((s) => s.label)).not.toContain('12 磅')
    expect(sizeChoices(undefined).length).toBe(10)
  })

  it.each([
    [60, 50],
    ['a', 0],
    [2.6, 3],
    [-4, 0],
    ['', 0],
  ])('"段前" entry %s stores %s', (entry, stored) => expect(paragraphSpacing(entry)).toBe(stored))

  it.each([
    [100, 0],
    [37, 0.5],
    [150, 1.5],
    [400, 2],
  ])('"字宽" %s %% stores the scale %s', (percent, scale) => expect(scaleFromPercent(percent)).toBe(scale))

  it('shows the line spacing that matches, else the factor with the plain icon', () => {
    expect(lineSpacingShown(1.5)).toMatchObject({ label: '1.5 倍', icon: 'line-spacing-15' })
    expect(lineSpacingShown(undefined)).toEqual({ label: '1.45', icon: 'line-spacing', value: null })
    expect(lineSpacingShown(1.3).label).toBe('1.3')
  })

  it('shows the cell alignment for a table and the block alignment otherwise', () => {
    expect(shownAlignment({ kind: 'table', align: 'right' }, 'center')).toEqual({ h: 'center', v: 'middle' })
    expect(shownAlignment({ kind: 'text', align: 'right' }, 'center')).toEqual({ h: 'right', v: 'top' })
  })

  it('mixes the theme colours toward white and black', () => {
    expect(mixToward('#4472c4', '#ffffff', 0.8)).toBe('#dae3f3')
    const grid = themeGrid()
    expect(grid).toHaveLength(6)
    expect(grid[5][0]).toBe('#000000')
    expect(grid[5][1]).toBe('#bfbfbf')
  })

  it('remembers a picked colour but never "自动"', () => {
    rememberColour('font', '#c00000')
    rememberColour('font', '')
    expect(lastColour('font')).toBe('#c00000')
    expect(lastColour('shading')).toBe('#ffff00')
  })
})

describe('list cards', () => {
  it('numbers lines in place of their old marks and clears the bullet flag', () => {
    expect(applyNumberCard('● a\nb', 'round')).toEqual({ text: '(1) a\n(2) b', bullet: false })
    expect(applyBulletCard('1. a\n2) b', '■ ')).toEqual({ text: '■ a\n■ b', bullet: true })
    expect(removeListMarks('① a\nb. c')).toEqual({ text: 'a\nc', bullet: false })
  })

  // Past the last circled number or letter the prefix is the plain "i+1. ".
  it.each([
    ['circled', 19, '⑳ '],
    ['circled', 20, '21. '],
    ['lower', 25, 'z. '],
    ['lower', 26, '27. '],
    ['upper', 26, '27. '],
    ['paren', 2, '3) '],
  ] as const)('the %s prefix of line %i is "%s"', (format, i, prefix) => expect(numberPrefix(format, i)).toBe(prefix))

  it('keeps data chips and writes typed markup back as text', () => {
    const applied = applyNumberCard(`<p>零件 ${CHIP} &lt;b&gt;粗&lt;/b&gt;</p><p>二</p>`, 'arabic')
    expect(applied.text).toContain(CHIP)
    expect(applied.text).toContain('1. 零件 ')
    expect(applied.text).toContain('&lt;b&gt;粗&lt;/b&gt;')
    expect(applied.text).not.toContain('<b>')
    // Without a chip the lines go back as plain text, unless the characters would read as markup.
    const typed = applyBulletCard('<p>x &lt;i&gt;y&lt;/i&gt;</p>', '● ').text
    expect(typed).toBe('● x &lt;i&gt;y&lt;/i&gt;')
    expect(richPlainText(typed)).toBe('● x <i>y</i>')
    expect(applyBulletCard('<p>x <b>y</b></p>', '● ').text).toBe('● x y')
  })

  it('marks the card the first non-empty line starts with', () => {
    expect(markedCard('\n(1) a\n(2) b')).toEqual({ bullet: null, number: 'round', none: false })
    expect(markedCard('➢ x').bullet).toBe('➢ ')
    expect(markedCard('plain')).toEqual({ bullet: null, number: null, none: true })
  })
})

describe('home tab on an editor', () => {
  const doc = () => docOf([section([textBlock('t', '第一行\n第二行'), tableBlock])])

  it('enables only paste without a selection, and the list buttons only for a text block', async () => {
    const m = await mountOn(HomeTab, doc())
    const names = ['formatPainter', 'paste', 'copy', 'cut', 'fontFamily', 'bold', 'increaseFont', 'bullet', 'numbering', 'indentIncrease', 'align-left', 'lineSpacing']
    const states = () => Object.fromEntries(names.map((n) => [n, m.disabled(n)]))
    expect(states()).toEqual(Object.fromEntries(names.map((n) => [n, n !== 'paste'])))
    m.ctx.selectBlockById(0, 'g')
    await nextTick()
    expect(states()).toEqual(Object.fromEntries(names.map((n) => [n, n === 'bullet' || n === 'numbering'])))
    m.ctx.selectBlockById(0, 't')
    await nextTick()
    expect(Object.values(states()).every((d) => d === false)).toBe(true)
    m.unmount()
  })

  it('formats the selected block from the font and paragraph groups', async () => {
    const m = await mountOn(HomeTab, doc())
    m.ctx.selectBlockById(0, 't')
    await nextTick()
    await m.change('[data-command="fontFamily"]', 'KaiTi')
    await m.change('[data-command="fontSize"]', '16')
    await m.click('[data-command="bold"]')
    await m.click('[data-command="align-right"]')
    await m.click('[data-command="valign-bottom"]')
    await m.change('[data-field="spaceBefore"]', '60')
    await m.change('[data-field="spaceAfter"]', '2.6')
    await m.click('[data-command="indentIncrease"]')
    expect(m.block('t')).toMatchObject({ fontFamily: 'KaiTi', fontSize: 16, bold: true, align: 'right', valign: 'bottom', spaceBefore: 50, spaceAfter: 3, indent: 2 })
    expect(m.cmd('bold')!.classList.contains('is-active')).toBe(true)

    await m.click('[data-command="fontColor"] .ribbon-popup__trigger')
    await m.click('.color-palette [data-colour="#00b050"]')
    expect(m.block('t').color).toBe('#00b050')
    // "自动" clears the colour; the button's bar keeps the last real colour.
    await m.click('[data-command="fontColor"] .ribbon-popup__trigger')
    await m.click('.color-palette [data-colour=""]')
    expect(m.block('t').color).toBe('')
    expect((m.q('[data-command="fontColor"] .color-button__bar') as HTMLElement).style.background).toMatch(/#00b050|0, 176, 80/)

    await m.click('[data-command="numberCards"] .ribbon-popup__trigger')
    await m.click('[data-card="circled"]')
    expect(m.block('t')).toMatchObject({ text: '① 第一行\n② 第二行', bullet: false })
    await m.click('[data-command="lineSpacing"] .ribbon-popup__trigger')
    await m.click('[data-line="2"]')
    expect(m.block('t').lineHeight).toBe(2)
    m.unmount()
  })

  it('aligns the selected cells of a table, not the block', async () => {
    const m = await mountOn(HomeTab, doc())
    m.ctx.selectBlockById(0, 'g')
    m.editor.gestures.registerTextEditing({ blockId: 'g', cellRange: () => ({ r1: 0, c1: 1, r2: 0, c2: 1 }) })
    await nextTick()
    await m.click('[data-command="align-center"]')
    expect(m.block('g').align ?? 'left').toBe('left')
    expect(m.block('g').cellTextStyles?.['0:1']).toMatchObject({ align: 'center' })
    await m.click('[data-command="valign-top"]')
    expect(m.block('g').cellVAlign).toBe('top')
    m.unmount()
  })

  it('shows the format at the caret as the caret moves', async () => {
    const m = await mountOn(HomeTab, doc())
    m.ctx.selectBlockById(0, 't')
    let atCaret = { bold: false, fontSize: 12 }
    m.editor.gestures.registerTextEditing({ blockId: 't', formatAtCaret: () => atCaret })
    await nextTick()
    expect(m.cmd('bold')!.classList.contains('is-active')).toBe(false)
    atCaret = { bold: true, fontSize: 16 }
    m.editor.gestures.textCaretMoved()
    await nextTick()
    expect(m.cmd('bold')!.classList.contains('is-active')).toBe(true)
    expect((m.q('[data-command="fontSize"]') as HTMLSelectElement).value).toBe('16')
    m.unmount()
  })
})
