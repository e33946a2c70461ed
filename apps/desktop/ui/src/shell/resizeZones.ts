// The eight edge zones of a frameless window that start a resize drag in the window manager.
import type { ResizeDirection } from '../host'

export interface ResizeZone {
  direction: ResizeDirection
  style: Record<string, string>
}

const EDGE = '4px'
const CORNER = '10px'
const FREE = '8px'

export const RESIZE_ZONES: ResizeZone[] = [
  { direction: 'n', style: { top: '0', left: FREE, right: FREE, height: EDGE, cursor: 'n-resize' } },
  { direction: 's', style: { bottom: '0', left: FREE, right: FREE, height: EDGE, cursor: 's-resize' } },
  { direction: 'e', style: { right: '0', top: FREE, bottom: FREE, width: EDGE, cursor: 'e-resize' } },
  { direction: 'w', style: { left: '0', top: FREE, bottom: FREE, width: EDGE, cursor: 'w-resize' } },
  { direction: 'ne', style: { top: '0', right: '0', width: CORNER, height: CORNER, cursor: 'ne-resize' } },
  { direction: 'nw', style: { top: '0', left: '0', width: CORNER, height: CORNER, cursor: 'nw-resize' } },
  { direction: 'se', style: { bottom: '0', right: '0', width: CORNER, height: CORNER, cursor: 'se-resize' } },
  { direction: 'sw', style: { bottom: '0', left: '0', width: CORNER, height: CORNER, cursor: 'sw-resize' } },
]
