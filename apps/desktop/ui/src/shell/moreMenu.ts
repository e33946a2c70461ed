// The title bar's "更多" menu: one entry per line, in the order shown, each with its icon.
import type { Component } from 'vue'
import { ribbonIcon } from '../ribbon/ribbonIcons'
import { RovelQuestion, RovelSetting } from './icons'

export type MoreCommand = 'checkUpdate' | 'about' | 'docAttrs'

export interface MoreMenuEntry {
  command: MoreCommand
  label: string
  icon: Component
  /** Greyed out while this holds. */
  disabled?: (state: { checking: boolean }) => boolean
}

export const moreMenuEntries: MoreMenuEntry[] = [
  { command: 'docAttrs', label: '全局文档属性', icon: RovelSetting },
  { command: 'checkUpdate', label: '检查更新', icon: ribbonIcon('refresh'), disabled: (state) => state.checking },
  { command: 'about', label: '关于软件', icon: RovelQuestion },
]
