// What the attribute dialog's buttons do, apart from its mark-up: saving the
// rows, exporting them as a file and importing a file over them.
import { confirmAction } from '../editor/io/confirm'
import { notify } from '../editor/notify'
import { editorServices } from '../editor/serviceAdapter'
import { exportFileName, exportText, parseImportedDefs } from './attrFile'
import { blankRow, defsOfRows, rowsOf, type AttrRow } from './attrRows'
import { saveDocAttrDefs, storedDocAttrsUnreadable } from './docAttrStore'

export const OVERWRITE_QUESTION = '已保存的文档属性无法读取，保存会覆盖原设置文件，继续吗？'

/** Saves the rows; true when stored (the dialog then closes). */
export async function saveRows(rows: readonly AttrRow[]): Promise<boolean> {
  const defs = defsOfRows(rows)
  let overwriteUnreadable = false
  if (storedDocAttrsUnreadable.value) {
    overwriteUnreadable = await confirmAction(OVERWRITE_QUESTION, '保存文档属性', { confirm: '覆盖', cancel: '取消' })
    if (!overwriteUnreadable) return false
  }
  try {
    await saveDocAttrDefs(defs, { overwriteUnreadable })
  } catch {
    notify('error', '保存失败，请稍后重试')
    return false
  }
  notify('success', '文档属性已保存')
  return true
}

/** Offers the rows as a JSON file: through the adapter, else as a browser download. */
export async function exportRows(rows: readonly AttrRow[], now = new Date(), download = browserDownload): Promise<void> {
  const defs = defsOfRows(rows)
  if (defs.length === 0) {
    notify('warning', '还没有可导出的属性')
    return
  }
  const text = exportText(defs)
  const name = exportFileName(now)
  try {
    const write = editorServices().exportDocAttrs as ((text: string, name: string) => unknown) | undefined
    if (write) {
      if ((await write(text, name)) === true) notify('success', '文档属性已导出')
      return
    }
    download(text, name)
    notify('success', '文档属性已导出')
  } catch {
    notify('error', '导出失败，请稍后重试')
  }
}

function browserDownload(text: string, name: string): void {
  const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }))
  const link = document.createElement('a')
  link.href = url
  link.download = name
  link.click()
  setTimeout(() => URL.revokeObjectURL(url), 0)
}

function chooseBrowserFile(): Promise<string | null> {
  return new Promise((resolve, reject) => {
    const input = document.createElement('input')
    input.type = 'file'
    input.accept = '.json,application/json'
    input.addEventListener('change', () => {
      const file = input.files?.[0]
      if (!file) resolve(null)
      else file.text().then(resolve, reject)
    })
    input.addEventListener('cancel', () => resolve(null))
    input.click()
  })
}

/** Reads a chosen file; the new rows, or null when nothing changes. Nothing is stored. */
export async function importRows(current: readonly AttrRow[], choose = chooseBrowserFile): Promise<AttrRow[] | null> {
  let text: unknown
  try {
    const read = editorServices().importDocAttrs
    text = read ? await read() : await choose()
  } catch {
    notify('error', '读取文件失败')
    return null
  }
  if (text == null || text === '') return null
  const outcome = parseImportedDefs(String(text))
  if (!outcome.ok) {
    notify('error', outcome.message)
    return null
  }
  const n = outcome.defs.length
  if (current.some((row) => row.name.trim() !== '')) {
    const replace = await confirmAction(`导入会用文件里的 ${n} 个属性替换当前列表，继续吗？`, '导入文档属性', { confirm: '替换', cancel: '取消' })
    if (!replace) return null
  }
  notify('success', `已导入 ${n} 个属性，点「保存」后生效`)
  const rows = rowsOf(outcome.defs)
  return rows.length > 0 ? rows : [blankRow()]
}
