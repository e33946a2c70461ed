// The window facilities the shell uses for its frameless frame, with failures ignored as the frame
// must never break because a window call did.
import { currentWindow, isDesktopHost, type ResizeDirection } from '../host'
import { applyInsets, maximisedInsets, NO_INSETS, type Insets } from './insets'

const ignore = <T>(p: Promise<T>) => p.then(() => undefined, () => undefined)

export const windowFrame = {
  available: isDesktopHost,
  minimise: () => ignore(currentWindow.minimize()),
  toggleMaximise: () => ignore(currentWindow.toggleMaximize()),
  close: () => ignore(currentWindow.close()),
  destroy: () => ignore(currentWindow.destroy()),
  startDragging: () => ignore(currentWindow.startDragging()),
  startResizing: (direction: ResizeDirection) => ignore(currentWindow.startResizeDragging(direction)),
  async isMaximised(): Promise<boolean> {
    if (!isDesktopHost()) return false
    try {
      return (await currentWindow.isMaximized()) === true
    } catch {
      return false
    }
  },
  /** Insets of the maximised window from the monitor's work area; none when unknown. */
  async insets(): Promise<Insets> {
    try {
      const [monitor, position, size] = await Promise.all([
        currentWindow.currentMonitor(), currentWindow.outerPosition(), currentWindow.outerSize(),
      ])
      if (!monitor || !position || !size) return NO_INSETS
      const scale = monitor.scaleFactor > 0 ? monitor.scaleFactor : 1
      const work = monitor.workArea
      return maximisedInsets(
        { left: (work.position?.x ?? 0) / scale, top: (work.position?.y ?? 0) / scale, width: work.size.width / scale, height: work.size.height / scale },
        { left: position.x / scale, top: position.y / scale, width: size.width / scale, height: size.height / scale },
      )
    } catch {
      return NO_INSETS
    }
  },
  /** Reads the maximised state and sets or removes the inset variables. */
  async refresh(): Promise<boolean> {
    const maximised = await windowFrame.isMaximised()
    applyInsets(document.documentElement, maximised ? await windowFrame.insets() : null)
    return maximised
  },
}
