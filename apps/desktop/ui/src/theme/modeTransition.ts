// A mode change through the web view's view transition when it has one and motion is welcome,
// revealed as a circle growing from the pointer; engines without view transitions switch at once.

interface TransitionDocument {
  startViewTransition?: (update: () => void) => { ready: Promise<void> }
}

export function changeModeWithTransition(update: () => void, pointer: { x: number; y: number } | null): void {
  const doc = document as unknown as TransitionDocument
  const reduced = typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches
  if (!pointer || typeof doc.startViewTransition !== 'function' || reduced) return update()
  const radius = Math.hypot(Math.max(pointer.x, innerWidth - pointer.x), Math.max(pointer.y, innerHeight - pointer.y)) * 1.02
  try {
    const transition = doc.startViewTransition(update)
    transition.ready
      .then(() => {
        document.documentElement.animate(
          { clipPath: [`circle(0px at ${pointer.x}px ${pointer.y}px)`, `circle(${radius}px at ${pointer.x}px ${pointer.y}px)`] },
          { duration: 720, easing: 'linear', pseudoElement: '::view-transition-new(root)' } as KeyframeAnimationOptions,
        )
      })
      .catch(() => {})
  } catch {
    update()
  }
}
