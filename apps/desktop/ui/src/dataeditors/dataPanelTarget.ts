// Which object the data tab speaks of: the selected block, else a section or page target that
// still exists, else the document.
import type { BlockRecord, DocumentRecord } from '../model/types'

export type PanelTarget = { type: 'doc' } | { type: 'section'; index: number } | { type: 'page'; section: number; seq: number } | { type: 'block' }

/** The block while one is selected; else the props target when it still exists; else the document. */
export function panelTarget(doc: DocumentRecord | null, block: BlockRecord | null, propsTarget: PanelTarget): PanelTarget {
  if (block) return { type: 'block' }
  if (doc && propsTarget.type === 'section' && doc.pages[propsTarget.index]) return propsTarget
  if (doc && propsTarget.type === 'page' && doc.pages[propsTarget.section]) return propsTarget
  return { type: 'doc' }
}

export function targetLabel(target: PanelTarget, block: BlockRecord | null): string {
  if (target.type === 'section') return '节'
  if (target.type === 'page') return '页'
  if (target.type === 'block') return block?.kind === 'group' ? '组' : '图元'
  return '文档'
}
