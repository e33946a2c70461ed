// The window's transient messages. An error often says what to do next (check the printer, save
// elsewhere), so it stays long enough to be read and can be closed by hand; hovering a message
// also holds it. Confirmations go quickly.
import { ElMessage } from 'element-plus'
import type { NoticeKind } from '../editor/notify'

const DURATION_MS: Record<NoticeKind, number> = { success: 3000, info: 3000, warning: 6000, error: 10000 }

export function messageOptions(kind: NoticeKind, text: string) {
  return { type: kind, message: text, duration: DURATION_MS[kind], showClose: kind === 'error' || kind === 'warning' }
}

export function showMessage(kind: NoticeKind, text: string): void {
  ElMessage(messageOptions(kind, text))
}
