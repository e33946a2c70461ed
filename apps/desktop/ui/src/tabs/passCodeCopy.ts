import type { PassCode } from '../envelope'

export const NO_TAB_FOR_CODE = '请先打开一份文件，再复制它的动态口令。'
export const UNSAVED_FOR_CODE = '文件还没保存，请先保存再从「文件」页签复制动态口令。'
export const CODE_FAILED = '生成动态口令失败'

export interface PassCodeCopyDeps {
  fileIdOfFile(path: string): Promise<string | null>
  savePassword(): Promise<string>
  makePassCode(password: string, options: { fileId?: string | null }): Promise<PassCode>
  /** Ways to put text on the clipboard, tried in order until one succeeds. */
  writers: readonly ((text: string) => Promise<unknown> | unknown)[]
  notify(kind: 'success' | 'warning' | 'error', text: string): void
}

/** Local time of day of an ISO time, "HH:MM". */
export function timeOfDay(iso: string): string {
  const d = new Date(iso)
  if (Number.isNaN(d.getTime())) return iso
  return `${String(d.getHours()).padStart(2, '0')}:${String(d.getMinutes()).padStart(2, '0')}`
}

/** Copies a dynamic pass code for the active tab's file, so another installation can open it. */
export async function copyPassCode(tab: { title: string; filePath: string } | null, deps: PassCodeCopyDeps): Promise<boolean> {
  if (!tab) {
    deps.notify('warning', NO_TAB_FOR_CODE)
    return false
  }
  if (!tab.filePath) {
    deps.notify('warning', UNSAVED_FOR_CODE)
    return false
  }
  try {
    const fileId = await deps.fileIdOfFile(tab.filePath)
    const { code, expiresAtUtc } = await deps.makePassCode(await deps.savePassword(), { fileId })
    let copied = false
    for (const write of deps.writers) {
      try {
        await write(code)
        copied = true
        break
      } catch {
        // The next way is tried.
      }
    }
    if (!copied) throw new Error('clipboard')
    deps.notify('success', `动态口令已复制（${timeOfDay(expiresAtUtc)} 前有效），仅对「${tab.title}」有效。`)
    return true
  } catch {
    deps.notify('error', CODE_FAILED)
    return false
  }
}

/** The last way to copy: a hidden text area and the page's copy command. */
export function copyThroughTextArea(text: string): void {
  const area = document.createElement('textarea')
  area.value = text
  area.setAttribute('readonly', '')
  area.style.position = 'fixed'
  area.style.opacity = '0'
  document.body.appendChild(area)
  try {
    area.select()
    if (!document.execCommand('copy')) throw new Error('copy refused')
  } finally {
    area.remove()
  }
}
