import { afterEach, describe, expect, it } from 'vitest'
import { box, docOf, notices, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

describe('creating blocks', () => {
  it('adds a text block 2 mm below the lowest body block and a table across the content width', async () => {
    const doc = docOf([section([box('a', 20, 40, 20, 30), box('h', 0, 50, 20, 8, { headerFooterArea: 'footer' })])])
    const { ctx, blockIds } = await openEditor(doc, { template: true })
    ctx.addBlock('text')
    const text = ctx.selectedBlock.value!
    expect([text.kind, text.x, text.y, text.w, text.h, text.layout, text.locked, text.fontSize]).toEqual(['text', 15, 72, 0, 20, 'float', false, 10.5])
    ctx.addBlock('table', { rows: 99, cols: 7 })
    const table = ctx.selectedBlock.value!
    // The empty text block is as high as one measured line (7.4 mm), not its stored 20 mm.
    expect([table.y, table.w, table.h, table.rows!.length, table.rows![0].length, table.borderWidth]).toEqual([81.4, 267, 500, 50, 7, 0.26])
    expect(table.colWidths).toEqual(Array(7).fill(38.14))
    expect(blockIds(0).slice(-2)).toEqual([text.id, table.id])
    ctx.addBlock('drawing')
    expect(blockIds(0)).toHaveLength(4)
  })

  it('while a header is edited the new block goes into it', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true })
    editor.gestures.headerFooterBlank(0, 'header', 300, -5)
    const clicked = ctx.selectedBlock.value!
    expect([clicked.headerFooterArea, clicked.x, clicked.y, clicked.h]).toEqual(['header', 285, -5, 8])
  })

  it('a click on empty space makes an empty text block that goes again when editing ends empty', async () => {
    const { ctx, editor, blockIds } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true })
    const made = editor.gestures.blank(0, 33.33, 0)!
    expect([made.x, made.y, made.w, made.h]).toEqual([15, 33.3, 0, 8])
    expect(ctx.selectedIds.value).toEqual([made.id])
    ctx.undo()
    expect(blockIds(0)).toEqual(['a'])
    ctx.redo()
    editor.gestures.editEnd(0, made.id)
    expect(blockIds(0)).toEqual(['a'])
    expect(ctx.selectedIds.value).toEqual([])
    const kept = editor.gestures.blank(0, 50, 40)!
    kept.text = '有字'
    editor.gestures.editEnd(0, kept.id)
    expect([blockIds(0), kept.locked]).toEqual([['a', kept.id], true])
  })

  it.each([
    // Text after the caret: the emptied block above is typed in next, the copy below keeps the text locked.
    ['with text after the caret', '工艺说明', 'emptied', true],
    // Nothing after the caret: a new empty paragraph below is typed in.
    ['with nothing after the caret', '', 'copy', false],
  ])('Enter at the start of a paragraph %s moves it into a copy below, in one undo step', async (_name, rest, next, copyLocked) => {
    const doc = docOf([section([{ id: 't', kind: 'text', layout: 'float', x: 20, y: 30, w: 60, h: 12, fixedHeight: true, bold: true, text: '工艺说明' }])])
    const { ctx, editor, block, blockIds } = await openEditor(doc, { template: true })
    const id = editor.gestures.paragraphEnter(0, 't', rest)
    const copyId = blockIds(0).find((b) => b !== 't')!
    const copy = block(copyId)
    expect([block('t').text, copy.text, copy.y, copy.h, copy.bold, copy.locked]).toEqual(['', rest, 45, 8, true, copyLocked])
    expect(id).toBe(next === 'copy' ? copyId : 't')
    expect(ctx.selectedIds.value).toEqual([id])
    ctx.undo()
    expect([blockIds(0), block('t').text]).toEqual([['t'], '工艺说明'])
    expect(editor.gestures.paragraphEnter(0, 'missing', 'x')).toBeNull()
  })

  it('header mode is entered and left from the canvas, clearing the selection', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('a', 1, 1)]), section([box('b', 1, 1)])]), { template: true })
    ctx.selectBlockById(0, 'a')
    editor.gestures.headerFooterEdit(1, 'footer')
    expect([editor.gestures.areaEditing.value, ctx.selectedIds.value, ctx.activeSection.value]).toEqual([{ area: 'footer', section: 1 }, [], 1])
    // A header block may be changed only while its area is edited.
    const made = editor.gestures.headerFooterBlank(1, 'footer', 20, 2)!
    editor.gestures.patch(1, made.id, { x: 30 })
    expect(made.x).toBe(30)
    editor.gestures.bodyEdit()
    editor.gestures.patch(1, made.id, { x: 40 })
    expect([editor.gestures.areaEditing.value, made.x]).toEqual([null, 30])
  })

  it('insertShape arms the next drawn rectangle; cancel disarms', async () => {
    const { ctx, editor } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true })
    editor.gestures.insertShapeAt({ section: 0, x: 1, y: 1, w: 5, h: 5 })
    expect(ctx.doc.value!.pages[0].blocks).toHaveLength(1)
    ctx.insertShape('customPath')
    expect(notices).toEqual([['info', '在画布上按住拖动绘制形状，按 Esc 取消。']])
    editor.gestures.insertShapeAt({ section: 0, x: 10.04, y: 20.06, w: 0.1, h: 30.33 })
    const shape = ctx.selectedBlock.value!
    expect([shape.shape, shape.x, shape.y, shape.w, shape.h, shape.shapeFill, shape.shapeStroke, shape.shapeStrokeWidth]).toEqual(['customPath', 10, 20.1, 0.4, 30.3, '#e8f0ff', '#3370ff', 0.35])
    expect(shape.shapePath!.nodes).toHaveLength(4)
    ctx.insertShape('rect')
    editor.gestures.cancelShape()
    editor.gestures.insertShapeAt({ section: 0, x: 1, y: 1, w: 5, h: 5 })
    expect(ctx.doc.value!.pages[0].blocks).toHaveLength(2)
  })
})

describe('changing and ordering blocks', () => {
  it('a style key set by hand detaches the block from its style', async () => {
    const doc = docOf([section([{ id: 't', kind: 'text', layout: 'float', x: 10, y: 10, w: 40, h: 8, text: 'x', styleId: 'h1' }])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectBlockById(0, 't')
    ctx.patchSelected({ bgColor: '#eee' })
    expect(block('t').styleId).toBe('h1')
    ctx.patchSelected({ fontSize: 14 })
    expect(block('t').styleId).toBeUndefined()
    ctx.patchSelected({ locked: true })
    expect(ctx.selectedIds.value).toEqual([])
  })

  it('an auto-width right-aligned text keeps its right edge when it grows', async () => {
    const doc = docOf([section([{ id: 't', kind: 'text', layout: 'float', x: 100, y: 10, w: 0, h: 8, text: 'ab', align: 'right' }])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectBlockById(0, 't')
    const right = () => block('t').x + ctx.pages.value[0].blocks[0].w
    const before = right()
    ctx.patchSelected({ text: 'abcdefghijklmn' })
    expect(block('t').x).toBeLessThan(100)
    expect(right()).toBeCloseTo(before, 0)
  })

  it('reparenting refuses a loop and takes the place after the last member of the new group', async () => {
    const doc = docOf([section([{ id: 'g', kind: 'group' }, box('m', 1, 1, 5, 5, { parentId: 'g' }), { id: 'inner', kind: 'group', parentId: 'g' }, box('n', 1, 1, 5, 5, { parentId: 'inner' }), box('x', 1, 1)])])
    const { ctx, blockIds, block } = await openEditor(doc, { template: true })
    ctx.reparentBlock(0, 'g', 'inner')
    ctx.reparentBlock(0, 'g', 'g')
    expect(ctx.canUndo.value).toBe(false)
    ctx.reparentBlock(0, 'x', 'g')
    expect(blockIds(0)).toEqual(['g', 'm', 'inner', 'x', 'n'])
    ctx.reparentBlock(0, 'n', null)
    expect(block('n').parentId).toBe(null)
    expect(blockIds(0)).toEqual(['g', 'm', 'x', 'n'])
  })

  it.each([
    ['up', ['b', 'a', 'c']],
    ['down', ['a', 'b', 'c']],
    ['front', ['b', 'c', 'a']],
    ['back', ['a', 'b', 'c']],
  ] as const)('layer %s moves the primary block in the drawing order', async (dir, order) => {
    const start = dir === 'down' ? ['b', 'a', 'c'] : ['a', 'b', 'c']
    const { ctx, blockIds } = await openEditor(docOf([section(start.map((id) => box(id, 1, 1)))]), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.layerBlock(dir)
    expect(blockIds(0)).toEqual(order)
  })

  it('nudging and step resizing are one undo step each', async () => {
    const table = { id: 't', kind: 'table', layout: 'float', x: 10, y: 100, w: 40, rows: [[''], ['']], rowHeights: [5, 5] }
    const { ctx, editor, block } = await openEditor(docOf([section([box('a', 10, 10, 20, 10), table])]), { template: true })
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 't' }])
    editor.gestures.nudge(0.04, 1)
    editor.gestures.stepResize('height', 2)
    expect([block('a').x, block('a').y, block('a').h, block('t').h, block('t').rowHeights]).toEqual([10, 11, 12, 12, [6, 6]])
    editor.gestures.stepResize('width', -100)
    expect([block('a').w, block('t').w]).toEqual([10, 10])
    ctx.undo()
    ctx.undo()
    expect([block('a').h, block('a').y]).toEqual([10, 11])
  })

  it('a table action records a step only when it ran and changed the document', async () => {
    const { ctx, editor, block } = await openEditor(docOf([section([box('a', 1, 1)])]), { template: true })
    editor.gestures.setTableEditor(() => true)
    ctx.tableAction('merge')
    expect(ctx.canUndo.value).toBe(false)
    editor.gestures.setTableEditor((action) => ((block('a').name = String(action)), true))
    ctx.tableAction('rename')
    expect([ctx.canUndo.value, ctx.dirty.value]).toEqual([true, true])
    ctx.undo()
    expect(block('a').name).toBe('')
  })

  it('fits the primary block to the content width, keeping its ratio when asked', async () => {
    const { ctx, block } = await openEditor(docOf([section([box('d', 1, 1, 100, 50, { kind: 'drawing', lockRatio: true })])]), { template: true })
    ctx.selectBlockById(0, 'd')
    ctx.fitDrawingWidth()
    expect([block('d').w, block('d').h]).toEqual([267, 133.5])
  })
})
