// How many editors exist in this window: each one counts itself from its
// creation until it is disposed. Tests of the running app read it to see that
// closed and evicted tabs leave no editor behind.

let live = 0

/** Counts one more editor; the returned function uncounts it (once). */
export function countLiveEditor(): () => void {
  live++
  let counted = true
  return () => {
    if (!counted) return
    counted = false
    live--
  }
}

export function liveEditorCount(): number {
  return live
}
