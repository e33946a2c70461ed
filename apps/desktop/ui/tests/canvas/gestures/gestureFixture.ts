import type { GestureState, GestureTarget } from '../../../src/canvas/gestures/router'

/** A window stand-in: the listeners the router holds, and a way to send them pointer events. */
export function fakeWindow() {
  const listeners = { pointermove: new Set<(e: PointerEvent) => void>(), pointerup: new Set<(e: PointerEvent) => void>() }
  const target: GestureTarget = {
    addEventListener: (type, fn) => void listeners[type].add(fn),
    removeEventListener: (type, fn) => void listeners[type].delete(fn),
  }
  const send = (type: 'pointermove' | 'pointerup', at: Partial<PointerEvent> = {}) => {
    const event = { clientX: 0, clientY: 0, shiftKey: false, ctrlKey: false, metaKey: false, button: 0, ...at } as PointerEvent
    for (const fn of [...listeners[type]]) fn(event)
  }
  return {
    target,
    listening: () => listeners.pointermove.size + listeners.pointerup.size,
    move: (x: number, y: number, more: Partial<PointerEvent> = {}) => send('pointermove', { clientX: x, clientY: y, ...more }),
    up: (x = 0, y = 0, more: Partial<PointerEvent> = {}) => send('pointerup', { clientX: x, clientY: y, ...more }),
  }
}

/** Drives a state by hand as the router would: moves and the release, following hand-overs. */
export function drive(first: GestureState, press: Partial<PointerEvent> | null = null) {
  let state: GestureState = first
  const follow = (next: GestureState | void, event: PointerEvent) => {
    if (!next) return
    state = next
    state.enter?.(event)
  }
  const at = (x: number, y: number, more: Partial<PointerEvent> = {}) => ({ clientX: x, clientY: y, shiftKey: false, ctrlKey: false, metaKey: false, button: 0, ...more }) as PointerEvent
  state.enter?.(press ? at(press.clientX ?? 0, press.clientY ?? 0, press) : null)
  return {
    move(x: number, y: number, more: Partial<PointerEvent> = {}) {
      const e = at(x, y, more)
      follow(state.move?.(e), e)
      return this
    },
    up(x = 0, y = 0, more: Partial<PointerEvent> = {}) {
      const e = at(x, y, more)
      follow(state.up?.(e), e)
      return this
    },
    cancel() {
      state.cancel?.()
      return this
    },
    state: () => state,
  }
}
