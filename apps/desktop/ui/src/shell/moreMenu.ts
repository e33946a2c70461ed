// The title bar's "更多" menu: one entry per line, in the order shown.
export type MoreCommand = 'checkUpdate' | 'about' | 'docAttrs'

export interface MoreMenuEntry {
  command: MoreCommand
  label: string
  /** Greyed out while this holds. */
  disabled?: (state: { checking: boolean }) => boolean
}

export const moreMenuEntries: MoreMenuEntry[] = [
  { command: 'docAttrs', label: '全局文档属性' },
  { command: 'checkUpdate', label: '检查更新', disabled: (state) => state.checking },
  { command: 'about', label: '关于软件' },
]
