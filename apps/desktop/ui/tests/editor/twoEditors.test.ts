// @vitest-environment happy-dom
// Two documents open at once: each editor resolves chips, form fields and bound blocks with its own
// fields, the window's field services belong to the editor in front, and a closed editor takes
// what it published with it.
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { bindPath, resolveBound } from '../../src/binding'
import { emptyFunctionText, pickDataField, renderDataChips, resolveField, setAttributeValue } from '../../src/fields'
import { docOf, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

afterEach(resetEnvironment)

const PART = 'self::doc / 零件号'

/** A document whose 零件号 is `part`, with a chip of it and a table bound to another table of it. */
const partDoc = (part: string) =>
  docOf(
    [
      section([
        { id: 'chip', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 10, text: `<span class="quon-data" data-src="${PART}">?</span>` },
        { id: 'src', kind: 'table', layout: 'float', x: 20, y: 40, w: 60, h: 10, rows: [[`源${part}`]], colWidths: [60] },
        { id: 'ref', kind: 'table', layout: 'float', x: 20, y: 60, w: 60, h: 10, rows: [['自己']], colWidths: [60], bind: 'self::src' },
      ]),
    ],
    { props: [{ name: '零件号', type: 'text', value: part }] },
  )

/** Opens an editor the way the shell shows a tab: mounted, then activated. */
async function openTab(part: string) {
  const opened = await openEditor(partDoc(part))
  await opened.editor.dataFields.mount()
  opened.editor.activate()
  await nextTick()
  return opened
}

const propOf = (doc: { props: { name: string; value?: unknown }[] } | null, name: string) => doc?.props.find((p) => p.name === name)?.value
const laidRef = (pages: { blocks: { block: { id: string; rows?: unknown } }[] }[]) =>
  pages.flatMap((p) => p.blocks).find((l) => l.block.id === 'ref')!.block

describe('two editors', () => {
  it('each resolves its chips and bound blocks with its own document, whichever is in front', async () => {
    const first = await openTab('A-001')
    first.editor.deactivate()
    const second = await openTab('B-002')
    for (const [tab, part] of [[first, 'A-001'], [second, 'B-002']] as const) {
      const text = tab.block('chip').text as string
      expect(tab.editor.fieldScope.run(() => renderDataChips(text))).toBe(part)
      expect(tab.editor.fieldScope.run(() => resolveBound(tab.block('ref')).rows)).toEqual([[`源${part}`]])
      expect(laidRef(tab.ctx.pages.value).rows).toEqual([[`源${part}`]])
      expect(tab.ctx.effectiveSelectedBlock.value).toBeNull()
      tab.ctx.selectBlockById(0, 'ref')
      expect(tab.ctx.effectiveSelectedBlock.value?.rows).toEqual([[`源${part}`]])
    }
    // The window serves the editor in front.
    expect(resolveField(PART)?.value).toBe('B-002')
    expect(bindPath('self::src')).not.toBe('')
    first.editor.dispose()
    second.editor.dispose()
  })

  it('writes a form value only into the document of its own editor', async () => {
    const first = await openTab('A-001')
    first.editor.deactivate()
    const second = await openTab('B-002')
    // A form field of the first tab goes through its editor's own setter.
    expect(first.editor.fieldScope.setAttributeValue(PART, 'A-XYZ')).toBe(true)
    // A popup that knows no editor reaches the one in front.
    expect(setAttributeValue(PART, 'B-XYZ')).toBe(true)
    expect(propOf(first.ctx.doc.value, '零件号')).toBe('A-XYZ')
    expect(propOf(second.ctx.doc.value, '零件号')).toBe('B-XYZ')
    // Back to the first tab: the window is the first editor's again.
    second.editor.deactivate()
    first.editor.activate()
    await nextTick()
    expect(setAttributeValue(PART, 'A-2')).toBe(true)
    expect(propOf(first.ctx.doc.value, '零件号')).toBe('A-2')
    expect(propOf(second.ctx.doc.value, '零件号')).toBe('B-XYZ')
    first.editor.dispose()
    second.editor.dispose()
  })

  it('keeps the window with the editor in front when a hidden one closes, and empties it when that one closes', async () => {
    const first = await openTab('A-001')
    first.editor.deactivate()
    const second = await openTab('B-002')
    // The second tab closes: the first comes to the front, then the second is disposed.
    second.editor.deactivate()
    first.editor.activate()
    second.editor.dispose()
    await nextTick()
    expect(resolveField(PART)?.value).toBe('A-001')
    const asked = pickDataField({})
    expect(first.editor.dataFields.picker.value).not.toBeNull()
    first.editor.dataFields.picker.value!.resolve(null)
    await expect(asked).resolves.toBeNull()
    expect(setAttributeValue(PART, 'A-3')).toBe(true)
    expect(propOf(first.ctx.doc.value, '零件号')).toBe('A-3')
    // The last editor goes (closed, or handed to another window): nothing of it stays published.
    first.editor.dispose()
    expect(resolveField(PART)).toBeUndefined()
    expect(bindPath('self::src')).toBe('')
    expect(setAttributeValue(PART, 'x')).toBe(false)
    expect(emptyFunctionText()).toBe('')
  })

  it('a hidden editor keeps its own pages while another editor publishes', async () => {
    const first = await openTab('A-001')
    first.editor.deactivate()
    const pagesBefore = first.ctx.pages.value
    const second = await openTab('B-002')
    second.ctx.doc.value!.props[0].value = 'B-CHANGED'
    await nextTick()
    await nextTick()
    expect(resolveField(PART)?.value).toBe('B-CHANGED')
    expect(first.ctx.pages.value).toBe(pagesBefore)
    expect(first.editor.fieldScope.run(() => resolveField(PART)?.value)).toBe('A-001')
    first.editor.dispose()
    second.editor.dispose()
  })
})
