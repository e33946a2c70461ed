/** Where a pop-up opens under a field: kept inside the window, above the field when there is no room below. */
export function popupPosition(
  field: { left: number; top: number; bottom: number },
  popup: { width: number; height: number },
  viewport: { width: number; height: number },
): { left: number; top: number } {
  const left = Math.max(6, Math.min(field.left, viewport.width - popup.width - 8))
  let top = field.bottom + 4
  if (top + popup.height > viewport.height) {
    const above = field.top - 4 - popup.height
    if (above > 8) top = above
  }
  return { left, top }
}
