// One pointer gesture at a time. A gesture is a small state machine: each state is told when it
// is entered, when the pointer moves and when it is released, and is cancelled when it is dropped;
// a handler hands over to the next state by returning it. The router holds the active state,
// listens to the window only while one is active and hands it every pointer event.

export interface GestureState {
  /** Entered, with the event that led to it (the press, or the move or release that handed over). */
  enter?(event: PointerEvent | null): void
  /** The pointer moved; returning a state hands over to it (so a handler returns nothing else). */
  move?(event: PointerEvent): GestureState | void
  /** The pointer was released; the gesture ends unless a state is returned. */
  up?(event: PointerEvent): GestureState | void
  /** Dropped before its release: it ends there, and may keep what it has shown so far. */
  cancel?(): void
}

/** Where the router listens: the window in the app, a plain event target in tests. */
export interface GestureTarget {
  addEventListener(type: 'pointermove' | 'pointerup', listener: (event: PointerEvent) => void): void
  removeEventListener(type: 'pointermove' | 'pointerup', listener: (event: PointerEvent) => void): void
}

/** The gestures one view starts: it can tell and drop its own, never another view's. */
export interface GestureScope {
  /** Starts a gesture in `state` (told the press), dropping whatever gesture was active. */
  start(state: GestureState, press?: PointerEvent): void
  /** Whether a gesture of this scope is active. */
  active(): boolean
  /** Drops this scope's gesture, if one is active. */
  cancel(): void
}

export interface GestureRouter {
  /** A scope for one view; `onActive` hears when its gestures start and end. */
  scope(onActive?: (active: boolean) => void): GestureScope
  /** The active state, or null. */
  current(): GestureState | null
}

interface Owner {
  onActive?: (active: boolean) => void
}

export function createGestureRouter(target: GestureTarget = window): GestureRouter {
  let state: GestureState | null = null
  let owner: Owner | null = null

  const listen = (on: boolean) => {
    const method = on ? target.addEventListener.bind(target) : target.removeEventListener.bind(target)
    method('pointermove', onMove)
    method('pointerup', onUp)
  }

  function finish(): void {
    const was = owner
    state = null
    owner = null
    listen(false)
    was?.onActive?.(false)
  }

  function enter(next: GestureState, event: PointerEvent | null): void {
    state = next
    next.enter?.(event)
  }

  function onMove(event: PointerEvent): void {
    const next = state?.move?.(event)
    if (next) enter(next, event)
  }

  function onUp(event: PointerEvent): void {
    const from = state
    const next = from?.up?.(event)
    if (next) enter(next, event)
    else if (state === from) finish()
  }

  function drop(): void {
    const was = state
    finish()
    was?.cancel?.()
  }

  return {
    scope(onActive) {
      const own: Owner = { onActive }
      return {
        start(next, press) {
          if (state) drop()
          owner = own
          listen(true)
          onActive?.(true)
          enter(next, press ?? null)
        },
        active: () => state !== null && owner === own,
        cancel() {
          if (state && owner === own) drop()
        },
      }
    },
    current: () => state,
  }
}
