// The canvas owns one gesture router; the views inside it (transform tools, shape handles, the open
// table) start their gestures through it, so only one pointer gesture is ever active.
import { inject, onBeforeUnmount, provide, type InjectionKey } from 'vue'
import { createGestureRouter, type GestureRouter, type GestureScope } from './router'

export const GESTURE_ROUTER: InjectionKey<GestureRouter> = Symbol('gesture-router')

/** The canvas's router, offered to every view inside it. */
export function provideGestureRouter(): GestureRouter {
  const router = createGestureRouter()
  provide(GESTURE_ROUTER, router)
  return router
}

/** A scope of the surrounding router (a router of its own where the view stands alone), dropped with the view. */
export function useGestureScope(onActive?: (active: boolean) => void, router?: GestureRouter): GestureScope {
  const scope = (router ?? inject(GESTURE_ROUTER, null) ?? createGestureRouter()).scope(onActive)
  onBeforeUnmount(() => scope.cancel())
  return scope
}
