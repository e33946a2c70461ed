import type { QuonEditorInstance } from '../editorInstance'
import type { AlignDirection } from '../blocks/arrangeMembers'
import { createBlock } from '../../model/createBlock'
import { findBlock } from '../blocks/blockTree'
import { round1 } from '../blocks/sectionGeometry'
import { change } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import type { ShapePathOperation } from '../../shapes/shapeUnion'
import type { MenuRequest } from './contextMenu'

/** A new empty paragraph at a point of empty page space, selected so that typing can start. */
function addTextAt(editor: QuonEditorInstance, section: number, at: { x: number; y: number }): void {
  const core = editor.core
  const target = core.doc.value?.pages[section]
  if (!target) return
  const block = createBlock('text', { x: round1(at.x), y: round1(at.y), w: 0, h: 8, text: '', fontSize: 10.5, align: 'left', valign: 'top', layout: 'float', locked: false })
  change(core, () => target.blocks.push(block))
  core.activeSection.value = section
  selectBlocks(core, { section, id: block.id }, [])
}

/** Runs one menu entry for the request it was opened with. */
export function runMenuEntry(editor: QuonEditorInstance, key: string, req: MenuRequest): Promise<void> | void {
  const ctx = editor.context
  const g = editor.gestures
  const id = req.blockId
  const selectIt = () => {
    if (id && !ctx.selectedIds.value.includes(id)) ctx.selectBlockById(req.section, id)
  }
  const [head, arg] = key.split(':')
  switch (head) {
    case 'new-text':
      return req.blank ? addTextAt(editor, req.section, req.blank) : undefined
    case 'paste-table':
      return req.blank ? g.pasteCellsAsTable(req.section, req.blank.x, req.blank.y) : undefined
    case 'paste':
      editor.core.activeSection.value = req.section
      return ctx.pasteBlock()
    case 'table':
      selectIt()
      return ctx.tableAction(arg)
    case 'edit':
      if (!id) return
      if (findBlock(ctx.doc.value, id)?.block.locked === true) ctx.setBlockLocked(req.section, id, false)
      return ctx.selectBlockById(req.section, id)
    case 'copy':
      return id ? g.copyOne(req.section, id) : undefined
    case 'cut':
      return id ? g.cutOne(req.section, id) : undefined
    case 'group':
      return ctx.groupSelected()
    case 'ungroup':
      return ctx.ungroupSelected()
    case 'align':
      selectIt()
      return ctx.alignBlock(arg as AlignDirection)
    case 'layer':
      selectIt()
      return ctx.layerBlock(arg as 'up' | 'down' | 'front' | 'back')
    case 'rotate':
      selectIt()
      return ctx.setRotation(Number(arg))
    case 'path':
      // Offered only while the selection (with the pressed block) qualifies: it acts on the selection as it is.
      ctx.mergeSelectedShapes(arg as ShapePathOperation)
      return
    case 'lock': {
      if (!id) return
      const locked = findBlock(ctx.doc.value, id)?.block.locked === true
      ctx.setBlockLocked(req.section, id, !locked)
      if (locked) ctx.selectBlockById(req.section, id)
      return
    }
    case 'delete':
      return id ? ctx.removeBlockAt(req.section, id) : undefined
    case 'insert-drawing':
      editor.core.activeSection.value = req.section
      return ctx.openDrawingInsert('local')
    case 'insert-image':
      editor.core.activeSection.value = req.section
      return ctx.openImageInsert('local')
  }
}
