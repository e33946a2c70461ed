// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick, ref } from 'vue'
import TextBlock from '../../src/canvas/blocks/TextBlock.vue'
import QuonBlock from '../../src/canvas/blocks/QuonBlock.vue'
import { blankBeforeCaret, committedText, htmlAfterCaret } from '../../src/canvas/blocks/textEditing'
import { frameStyle, safeColour } from '../../src/canvas/blocks/frameStyle'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'

const CHIP = '<span class="quon-data" data-src="零件号">A-1</span>'

afterEach(() => {
  document.body.innerHTML = ''
})

const element = (html: string) => {
  const el = document.createElement('div')
  el.innerHTML = html
  return el
}

describe('what typing writes back', () => {
  it.each([
    ['text with a chip keeps the chip whole, without editing flags', `编号：<span class="quon-data" data-src="零件号" contenteditable="false">A-1</span> 合格`, `编号：${CHIP} 合格`],
    ['markup that a paste may bring goes through the sanitiser', '工艺<img src=x onerror="alert(1)"><b onclick="x()">说明</b>', '工艺<b>说明</b>'],
    ['only white space left: the empty text', '<div>&nbsp; <br></div>', ''],
    ['only a chip left: the chip is kept', CHIP, CHIP],
  ])('%s', (_name, html, expected) => {
    expect(committedText(element(html))).toBe(expected)
  })

  it('finds whether the caret starts its paragraph and what follows it', () => {
    const el = element(`  <b>工艺</b>${CHIP}`)
    document.body.appendChild(el)
    const at = (node: Node, offset: number) => {
      const r = document.createRange()
      r.setStart(node, offset)
      r.collapse(true)
      return r
    }
    const start = at(el.firstChild!, 2)
    expect(blankBeforeCaret(el, start)).toBe(true)
    expect(htmlAfterCaret(el, start)).toBe(`<b>工艺</b>${CHIP}`)
    expect(blankBeforeCaret(el, at(el.querySelector('b')!.firstChild!, 1))).toBe(false)
  })
})

describe('block frame colours', () => {
  it.each([
    ['a CSS colour', '#ffeeaa', '#ffeeaa'],
    ['a named colour', 'red', 'red'],
    ['a declaration smuggled in', 'red; background-image: url(http://x)', ''],
    ['not text', 42, ''],
  ])('%s', (_name, value, expected) => {
    expect(safeColour(value)).toBe(expected)
  })

  it('puts only checked colours into the frame style', () => {
    const block = normaliseBlock({ id: 'b', kind: 'text', x: 0, y: 0, w: 10, h: 10, bgColor: 'x;position:fixed', borderWidth: 0.5, borderColor: 'url(a)' }) as BlockRecord
    const style = frameStyle(block, { x: 0, y: 0, w: 10, h: 10 }, 1)
    expect(style.background).toBeUndefined()
    expect(style.border).toMatch(/solid #333$/)
  })
})

describe('the live text view', () => {
  function mount(text: string, extra: Record<string, unknown> = {}) {
    const patches: Partial<BlockRecord>[] = []
    const enters: string[] = []
    const grows: number[] = []
    const block = ref(normaliseBlock({ id: 't', kind: 'text', x: 0, y: 0, w: 60, h: 10, text, locked: false, ...extra }) as BlockRecord)
    const host = document.createElement('div')
    document.body.appendChild(host)
    createApp({
      render: () =>
        h(TextBlock, {
          block: block.value,
          scale: 1,
          onPatch: (p: Partial<BlockRecord>) => patches.push(p),
          onEnter: (html: string) => enters.push(html),
          onGrow: (delta: number) => grows.push(delta),
        }),
    }).mount(host)
    const edit = host.querySelector('.quon-text-edit') as HTMLElement
    return { patches, enters, grows, edit, block }
  }

  const FIELD = '<p>备注：<span class="quon-form" data-form="textarea" data-value="旧">旧</span></p>'

  it.each([
    ['a fill block takes a value', { fill: true }, true],
    ['ordinary content of a document does not', {}, false],
    ['a locked fill block does not', { fill: true, locked: true }, false],
  ])('a click on a form field: %s', async (_what, extra, opens) => {
    const { edit } = mount(FIELD, extra)
    await nextTick()
    edit.querySelector<HTMLElement>('.quon-form')!.click()
    expect(!!edit.querySelector('.quon-ff-inplace')).toBe(opens)
  })

  it('typing into a field\'s own box is not written back until the field commits; a growing box is reported', async () => {
    const { edit, patches, grows } = mount(FIELD, { fill: true })
    await nextTick()
    edit.querySelector<HTMLElement>('.quon-form')!.click()
    const box = edit.querySelector<HTMLTextAreaElement>('.quon-ff-inplace')!
    box.value = '新的\n两行'
    box.dispatchEvent(new Event('input', { bubbles: true }))
    expect(patches).toEqual([])
    expect(grows).toHaveLength(1)
    expect(edit.querySelector('.quon-ff-inplace')).toBe(box)
    box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', ctrlKey: true, bubbles: true, cancelable: true }))
    await new Promise((r) => setTimeout(r, 0))
    expect(patches).toHaveLength(1)
    expect(patches[0].text).toContain('data-value="新的')
  })

  it('shows the stored text with its chip as a non-editable island', async () => {
    const { edit } = mount(`<p>编号：${CHIP}</p>`)
    await nextTick()
    expect(edit.querySelector('.quon-data')?.getAttribute('contenteditable')).toBe('false')
    expect(edit.textContent).toBe('编号：A-1')
  })

  it('reports typing at once, and an input method\'s characters when the composition ends', async () => {
    const { edit, patches } = mount('')
    edit.textContent = '工艺'
    edit.dispatchEvent(new Event('input', { bubbles: true }))
    expect(patches).toEqual([{ text: '工艺' }])
    edit.dispatchEvent(new Event('compositionstart', { bubbles: true }))
    edit.textContent = '工艺gongyi'
    edit.dispatchEvent(new Event('input', { bubbles: true }))
    expect(patches).toHaveLength(1)
    edit.textContent = '工艺说明'
    edit.dispatchEvent(new Event('compositionend', { bubbles: true }))
    expect(patches).toEqual([{ text: '工艺' }, { text: '工艺说明' }])
  })

  it('Enter at the start of the paragraph hands the whole content on; elsewhere it is a line break', async () => {
    const { edit, enters } = mount('<b>工艺</b>说明')
    await nextTick()
    const caret = (node: Node, offset: number) => {
      const r = document.createRange()
      r.setStart(node, offset)
      r.collapse(true)
      const s = window.getSelection()!
      s.removeAllRanges()
      s.addRange(r)
    }
    caret(edit.querySelector('b')!.firstChild!, 0)
    const first = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true })
    edit.dispatchEvent(first)
    expect(first.defaultPrevented).toBe(true)
    expect(enters).toEqual(['<b>工艺</b>说明'])
    caret(edit.querySelector('b')!.firstChild!, 1)
    const middle = new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true })
    edit.dispatchEvent(middle)
    expect(middle.defaultPrevented).toBe(false)
    expect(enters).toHaveLength(1)
  })
})

describe('the block frame around a growing form field', () => {
  it('grows with the field and follows the block again once the text is committed', async () => {
    const block = ref(
      normaliseBlock({ id: 't', kind: 'text', x: 0, y: 0, w: 60, h: 10, fill: true, locked: false, text: '<p><span class="quon-form" data-form="textarea" data-value="">x</span></p>' }) as BlockRecord,
    )
    const host = document.createElement('div')
    document.body.appendChild(host)
    createApp({
      render: () => h(QuonBlock, { block: block.value, scale: 1, selected: true, flow: true, onPatch: (p: Partial<BlockRecord>) => (block.value = { ...block.value, ...p }) }),
    }).mount(host)
    await nextTick()
    const frame = host.querySelector<HTMLElement>('.quon-block')!
    const before = frame.style.height
    host.querySelector<HTMLElement>('.quon-form')!.click()
    const box = host.querySelector<HTMLTextAreaElement>('.quon-ff-inplace')!
    Object.defineProperty(box, 'scrollHeight', { configurable: true, get: () => 80 })
    box.value = '一\n二\n三'
    box.dispatchEvent(new Event('input', { bubbles: true }))
    await nextTick()
    // The frame had no laid-out height here, so it grows from 0 by the box's growth.
    expect(frame.style.height).toBe('80px')
    box.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true, cancelable: true }))
    box.blur()
    await new Promise((r) => setTimeout(r, 0))
    block.value = { ...block.value, text: '<p>changed</p>' }
    await nextTick()
    expect(frame.style.height).toBe(before)
  })
})
