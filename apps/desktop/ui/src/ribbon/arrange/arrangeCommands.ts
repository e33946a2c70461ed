// The Arrange tab's commands: what each control calls and when it is enabled.
import type { AlignDirection } from '../../editor/blocks/arrangeMembers'

export interface ArrangeState {
  selectedCount: number
  canGroup: boolean
  canUngroup: boolean
}

export interface ArrangeCommand {
  key: string
  text: string
  tip: string
  icon: string
  enabled(state: ArrangeState): boolean
  /** The editor member and its argument. */
  call: [member: 'alignBlock' | 'distributeBlock' | 'matchSize' | 'layerBlock' | 'groupSelected' | 'ungroupSelected', arg?: string]
}

const one = (s: ArrangeState) => s.selectedCount >= 1
const alignTip = (what: string) => `对象${what}（多选对齐到首个选中对象，单选相对页边距）`

const align = (dir: AlignDirection, text: string, icon: string): ArrangeCommand => ({
  key: `align-${dir}`,
  text,
  tip: alignTip(text),
  icon: `object-align-${icon}`,
  enabled: one,
  call: ['alignBlock', dir],
})

export const ALIGN_COMMANDS: readonly ArrangeCommand[] = [
  align('left', '靠左', 'left'),
  align('center', '水平居中', 'center'),
  align('right', '靠右', 'right'),
  align('top', '靠上', 'top'),
  align('middle', '垂直居中', 'middle'),
  align('bottom', '靠下', 'bottom'),
]

export const SIZE_COMMANDS: readonly ArrangeCommand[] = [
  { key: 'distribute-h', text: '水平分布', tip: '水平分布：选中 3 个以上对象时等间距排列（首尾不动）', icon: 'object-distribute-h', enabled: (s) => s.selectedCount >= 3, call: ['distributeBlock', 'horizontal'] },
  { key: 'distribute-v', text: '垂直分布', tip: '垂直分布：选中 3 个以上对象时等间距排列（首尾不动）', icon: 'object-distribute-v', enabled: (s) => s.selectedCount >= 3, call: ['distributeBlock', 'vertical'] },
  { key: 'same-width', text: '等宽', tip: '等宽：以首个选中对象的宽度为准，统一其余对象', icon: 'object-same-width', enabled: (s) => s.selectedCount >= 2, call: ['matchSize', 'width'] },
  { key: 'same-height', text: '等高', tip: '等高：以首个选中对象的高度为准，统一其余对象', icon: 'object-same-height', enabled: (s) => s.selectedCount >= 2, call: ['matchSize', 'height'] },
]

export const LAYER_COMMANDS: readonly ArrangeCommand[] = [
  { key: 'layer-up', text: '上移', tip: '上移一层', icon: 'layer-up', enabled: one, call: ['layerBlock', 'up'] },
  { key: 'layer-down', text: '下移', tip: '下移一层', icon: 'layer-down', enabled: one, call: ['layerBlock', 'down'] },
  { key: 'layer-top', text: '置顶', tip: '置于顶层', icon: 'layer-top', enabled: one, call: ['layerBlock', 'front'] },
  { key: 'layer-bottom', text: '置底', tip: '置于底层', icon: 'layer-bottom', enabled: one, call: ['layerBlock', 'back'] },
]

export const GROUP_COMMANDS: readonly ArrangeCommand[] = [
  { key: 'group', text: '组合', tip: '把选中的图元组合为一组', icon: 'group', enabled: (s) => s.canGroup, call: ['groupSelected'] },
  { key: 'ungroup', text: '取消组合', tip: '取消选中图元所在的分组', icon: 'ungroup', enabled: (s) => s.canUngroup, call: ['ungroupSelected'] },
]

export const ROTATIONS = [0, 90, 180, 270] as const
export const rotationTip = (angle: number): string => (angle === 0 ? '恢复原始方向（0°）' : `旋转到 ${angle}°`)
export const rotationOf = (block: { rotation?: unknown } | null): number => (typeof block?.rotation === 'number' ? block.rotation : 0)
