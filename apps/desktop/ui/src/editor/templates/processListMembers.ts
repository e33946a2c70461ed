// Editing the process list: the editor opens it in the table data editor, and a
// saved list renames, adds, adopts, moves and (after a question) removes process sections.
import { shallowRef, type ShallowRef } from 'vue'
import { docAttrDefs, loadDocAttrDefs } from '../../docattrs/docAttrStore'
import type { ProcessEntry } from '../../model/types'
import { confirmAction } from '../io/confirm'
import { notify } from '../notify'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { renumberSections } from '../sections/sectionKinds'
import {
  droppedProcessSections, lacksProcessColumns, MISSING_COLUMNS_WARNING, NOT_A_LIST_ERROR, parseProcessRows,
  processListText, processSectionOrder, rowsToProcesses, withProcessListAttribute,
} from './processList'

export interface ProcessListMembers {
  openProcessList(): void
  saveProcessList(processes: ProcessEntry[], text?: string): Promise<boolean>
}

export interface ProcessListControl {
  members: ProcessListMembers
  /** The list being edited, shown by the editor in its table data editor; null while closed. */
  editing: Readonly<ShallowRef<{ text: string } | null>>
  /** The editor's answer with the saved list text. */
  submit(text: string): Promise<void>
  close(): void
}

export function createProcessList(core: EditorCore): ProcessListControl {
  const editing = shallowRef<{ text: string } | null>(null)

  const saveProcessList = async (processes: ProcessEntry[], text?: string): Promise<boolean> => {
    const doc = core.doc.value
    if (!doc) return false
    const dropped = droppedProcessSections(doc, processes)
    if (dropped.length > 0) {
      const ok = await confirmAction(`工序清单删除了 ${dropped.length} 个工序，对应工序节及其已填写内容会一起删除，是否继续？`, '同步工序节')
      if (!ok || core.doc.value !== doc) return false
    }
    change(core, () => {
      if (typeof text === 'string') doc.props = withProcessListAttribute(doc.props, text)
      doc.pages = processSectionOrder(doc.pages, processes)
      doc.processes = processes.map((p) => ({ ...p }))
      renumberSections(doc)
      core.activeSection.value = Math.min(Math.max(0, core.activeSection.value), Math.max(0, doc.pages.length - 1))
    })
    selectBlocks(core, null, [])
    core.propsTarget.value = { type: 'doc' }
    core.currentPage.value = { section: core.activeSection.value, seq: 0 }
    return true
  }

  const members: ProcessListMembers = {
    openProcessList() {
      const doc = core.doc.value
      if (!doc) return
      void loadDocAttrDefs().catch(() => undefined).then(() => {
        if (core.doc.value === doc) editing.value = { text: processListText(doc, docAttrDefs.value) }
      })
    },
    saveProcessList,
  }

  return {
    members,
    editing,
    close: () => void (editing.value = null),
    async submit(text) {
      editing.value = null
      const doc = core.doc.value
      if (!doc) return
      const parsed = parseProcessRows(text)
      if (!parsed.ok) {
        notify('error', NOT_A_LIST_ERROR)
        return
      }
      if (lacksProcessColumns(parsed.rows)) {
        change(core, () => (doc.props = withProcessListAttribute(doc.props, text)))
        notify('warning', MISSING_COLUMNS_WARNING)
        return
      }
      const processes = rowsToProcesses(parsed.rows, Array.isArray(doc.processes) ? doc.processes : [])
      if (!(await saveProcessList(processes, text))) return
      notify('success', processes.length > 0 ? `已按工序清单生成 ${processes.length} 个工序节。` : '工序清单已清空。')
    },
  }
}
