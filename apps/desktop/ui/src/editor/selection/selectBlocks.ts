import { ancestorChain, findBlock } from '../blocks/blockTree'
import { selectedIdsOf, type BlockAddress, type EditorCore } from './editorCore'

const RELOCKED_KINDS = new Set(['text', 'table', 'group'])

/**
 * Replaces the selection and locks what it left: shapes always, text, table
 * and group blocks unless still entered; drawings and images stay as they
 * are. Entered groups are left when no selected block lies inside them. A
 * block selected while a section is the property target sends it back to the
 * document.
 */
export function selectBlocks(core: EditorCore, primary: BlockAddress | null, additional: string[]): void {
  const before = selectedIdsOf(core)
  core.primary.value = primary
  core.additional.value = additional.filter((id) => id !== primary?.id)
  const after = new Set(selectedIdsOf(core))
  const doc = core.doc.value
  if (!doc) return

  const path = core.activeGroupPath.value
  if (path.length > 0) {
    const innermost = path[path.length - 1]
    const inside = [...after].some((id) => {
      const found = findBlock(doc, id)
      return found !== null && (id === innermost || ancestorChain(doc.pages[found.section], found.block).includes(innermost))
    })
    if (!inside) core.activeGroupPath.value = []
  }

  for (const id of before) {
    if (after.has(id)) continue
    const block = findBlock(doc, id)?.block
    if (!block || block.locked === true) continue
    const kind = block.kind || 'text'
    if (kind === 'shape') block.locked = true
    else if (RELOCKED_KINDS.has(kind) && !(kind === 'group' && core.activeGroupPath.value.includes(id))) block.locked = true
  }
  if (primary && core.propsTarget.value.type === 'section') core.propsTarget.value = { type: 'doc' }
}
