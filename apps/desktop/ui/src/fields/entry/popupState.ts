// At most one value pop-up is open at a time; opening another cancels it.
let closeOpen: (() => void) | null = null

/** Makes `close` the open pop-up's closing, cancelling the one open before. */
export function takePopupSlot(close: () => void): void {
  const previous = closeOpen
  closeOpen = close
  previous?.()
}

/** Frees the slot when it is still this pop-up's. */
export function releasePopupSlot(close: () => void): void {
  if (closeOpen === close) closeOpen = null
}

/** Closes the open pop-up, which counts as cancelled. */
export function closeFormPopup(): void {
  const close = closeOpen
  closeOpen = null
  close?.()
}
