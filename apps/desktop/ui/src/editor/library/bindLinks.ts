// Jumps between a bound block and its source, in this document or in another one of the library.
import type { Ref } from 'vue'
import { findBlock } from '../blocks/blockTree'
import { mayUnlock } from '../blocks/protection'
import type { EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { editorServices } from '../serviceAdapter'
import { docRoute, DOC_LIBRARY_ROUTE } from './libraryRoutes'

const text = (value: unknown) => (value == null ? '' : String(value))

export function createBindLinks(core: EditorCore, settings: { docId: () => string; jumpBack: Ref<{ docId: string; blockId: string } | null> }) {
  const isTemplate = core.isTemplate

  async function goToDocument(docId: string, query: Record<string, unknown>) {
    const services = editorServices()
    if (!services.navigate) return
    let route = DOC_LIBRARY_ROUTE
    try {
      const listed = services.listDocs ? await services.listDocs() : []
      const found = (Array.isArray(listed) ? listed : []).find((d) => d && text(d.id) === docId)
      if (found) route = docRoute(text(found.category), text(found.title))
    } catch {
      // Without the list the editor goes to the library's start.
    }
    await services.navigate(route, query)
  }

  function showBlock(blockId: string) {
    const found = findBlock(core.doc.value, blockId)
    if (!found) return
    const seq = core.pages.value.find((p) => p.section === found.section && p.blocks.some((l) => l.block.id === blockId))?.seq ?? 0
    core.activeSection.value = found.section
    core.currentPage.value = { section: found.section, seq }
    if (found.block.locked === true && mayUnlock(isTemplate, found.block)) found.block.locked = false
    selectBlocks(core, { section: found.section, id: blockId }, [])
  }

  async function jumpToBindSource(key: string) {
    const cut = typeof key === 'string' ? key.lastIndexOf('::') : -1
    if (cut < 0) return
    const docPart = key.slice(0, cut)
    const blockId = key.slice(cut + 2)
    if (!blockId) return
    const from = core.primary.value?.id ?? ''
    if (docPart !== '' && docPart !== 'self') {
      await goToDocument(docPart, from ? { block: blockId, from: settings.docId(), fromBlock: from } : { block: blockId })
      return
    }
    settings.jumpBack.value = from ? { docId: settings.docId(), blockId: from } : null
    showBlock(blockId)
  }

  async function returnToRef() {
    const back = settings.jumpBack.value
    settings.jumpBack.value = null
    if (!back) return
    if (back.docId && back.docId !== settings.docId()) await goToDocument(back.docId, { block: back.blockId })
    else showBlock(back.blockId)
  }

  return { jumpToBindSource, returnToRef }
}
