// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick } from 'vue'
import TextBlock from '../../src/canvas/blocks/TextBlock.vue'
import { TEXT_EDITING_HOOK, textEditingHook } from '../../src/canvas/blocks/textEditingHook'
import type { TextEditingPort } from '../../src/editor/textStyles/textTargets'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'

const CHIP = '<span class="quon-data" data-src="零件号">A-1</span>'

afterEach(() => {
  document.body.innerHTML = ''
})

/** A live text view opened on `text`, registered with the editor the way the canvas does it. */
async function open(text: string, extra: Partial<BlockRecord> = {}) {
  const patches: Partial<BlockRecord>[] = []
  let port: TextEditingPort | null = null
  const block = normaliseBlock({ id: 't', kind: 'text', x: 0, y: 0, w: 60, h: 10, text, locked: false, ...extra }) as BlockRecord
  const host = document.createElement('div')
  document.body.appendChild(host)
  const app = createApp({ render: () => h(TextBlock, { block, scale: 2, onPatch: (p: Partial<BlockRecord>) => patches.push(p) }) })
  app.provide(TEXT_EDITING_HOOK, textEditingHook((p) => (port = p)))
  app.mount(host)
  await nextTick()
  const edit = host.querySelector('.quon-text-edit') as HTMLElement
  return { patches, edit, port: () => port, unmount: () => app.unmount() }
}

/** Selects from the `from`-th to the `to`-th character of the element's text. */
function select(el: HTMLElement, from: number, to: number) {
  const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT)
  const range = document.createRange()
  let seen = 0
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const len = node.textContent!.length
    if (from >= seen && from <= seen + len && range.startContainer === document) range.setStart(node, from - seen)
    if (to >= seen && to <= seen + len) {
      range.setEnd(node, to - seen)
      break
    }
    seen += len
  }
  const selection = window.getSelection()!
  selection.removeAllRanges()
  selection.addRange(range)
}

const lastText = (patches: Partial<BlockRecord>[]) => patches[patches.length - 1]?.text

describe('formatting the text selected in the open block', () => {
  // 工艺A-1说明: characters 0-1 are text, 2-4 the chip, 5-6 text again.
  it.each<[string, string, [number, number], (p: TextEditingPort) => boolean | undefined, string]>([
    [
      'a size cutting into a chip takes the whole chip, in points and at the zoom',
      `工艺${CHIP}说明`,
      [1, 3],
      (p) => p.applyToSelection?.({ fontSize: 15 }),
      `工<span style="font-size:40px" data-pt="15">艺${CHIP}</span>说明`,
    ],
    [
      'letter spacing replaces the spacing inside the selection',
      '工<span style="letter-spacing: 7.559px;" data-ls="1">艺说</span>明',
      [0, 3],
      (p) => p.applyToSelection?.({ letterSpacing: 0.5 }),
      '<span style="letter-spacing:3.779528px" data-ls="0.5">工艺说</span>明',
    ],
    [
      'a highlight keeps the size of where the selection starts',
      '<span style="font-size: 40px;" data-pt="15">工艺说明</span>',
      [1, 3],
      (p) => p.backgroundOnSelection?.('#ffff00'),
      '<span style="font-size:40px" data-pt="15">工<span style="font-size:40px;background-color:#ffff00" data-pt="15">艺说</span>明</span>',
    ],
    [
      'no colour makes every highlight the selection meets transparent',
      '工<span style="background-color: #ffff00;">艺说</span>明',
      [1, 2],
      (p) => p.backgroundOnSelection?.(''),
      '工<span style="background-color:transparent">艺说</span>明',
    ],
    [
      'clearing unwraps bare spans and keeps chips whole',
      `<span style="font-size: 40px; color: #ff0000;" data-pt="15">工艺</span>${CHIP}<span style="font-weight: 700;">说明</span>`,
      [0, 7],
      (p) => p.clearSelection?.(),
      `工艺${CHIP}说明`,
    ],
  ])('%s', async (_name, text, [from, to], command, stored) => {
    const { edit, patches, port } = await open(text)
    edit.focus()
    select(edit, from, to)
    expect(port()?.hasSelection?.()).toBe(true)
    expect(command(port()!)).toBe(true)
    // What is stored is the sanitised content: chips lose their editing flags.
    expect(lastText(patches)).toBe(stored)
  })

  it('leaves the text as it was when the web view refuses a character switch', async () => {
    const { edit, patches, port } = await open('工艺说明')
    edit.focus()
    select(edit, 0, 2)
    // This test environment has no editing commands: the switch is refused and nothing is stored.
    expect(port()!.toggleOnSelection?.('bold')).toBe(false)
    expect(patches).toEqual([])
    expect(edit.innerHTML).toBe('工艺说明')
  })

  it.each<[string, string, Partial<BlockRecord>, (el: HTMLElement) => void]>([
    ['a collapsed caret', '工艺说明', {}, (el) => select(el, 2, 2)],
    ['a selection outside the block', '工艺说明', {}, () => {
      const other = document.body.appendChild(document.createElement('p'))
      other.textContent = '别处'
      select(other, 0, 2)
    }],
    ['a locked block', '工艺说明', { locked: true }, (el) => select(el, 0, 2)],
  ])('offers no selection with %s, so the commands format the whole block', async (_name, text, extra, place) => {
    const { edit, port, patches } = await open(text, extra)
    place(edit)
    expect(port()!.hasSelection?.()).toBe(false)
    if (extra.locked) {
      expect(port()!.applyToSelection?.({ fontSize: 20 })).toBe(false)
      expect(patches).toEqual([])
    }
  })

  it('reads the size at the caret in points, whatever the zoom', async () => {
    const { edit, port } = await open('工<span style="font-size: 40px;" data-pt="15">艺说</span>明')
    edit.focus()
    select(edit, 2, 2)
    expect(port()!.formatAtCaret?.()?.fontSize).toBe(15)
  })

  it('registers while open and withdraws when closed, unless another view took over', async () => {
    const first = await open('工艺')
    const mine = first.port()
    expect(mine?.blockId).toBe('t')
    first.unmount()
    expect(first.port()).toBeNull()

    const slot: (TextEditingPort | null)[] = []
    const hook = textEditingHook((p) => slot.push(p))
    const a = { blockId: 'a' }
    const b = { blockId: 'b' }
    hook.register(a)
    hook.register(b)
    hook.unregister(a)
    expect(slot).toEqual([a, b])
    hook.unregister(b)
    expect(slot).toEqual([a, b, null])
  })
})
