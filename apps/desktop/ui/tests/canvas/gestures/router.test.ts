import { describe, expect, it } from 'vitest'
import { createGestureRouter, type GestureState } from '../../../src/canvas/gestures/router'
import { fakeWindow } from './gestureFixture'

/** A state that writes what it hears into `log` under its name. */
function recorder(name: string, log: string[], hand?: { onMove?: () => GestureState | void; onUp?: () => GestureState | void }): GestureState {
  return {
    enter: () => void log.push(`${name}:enter`),
    move: (e) => {
      log.push(`${name}:move ${e.clientX}`)
      return hand?.onMove?.()
    },
    up: () => {
      log.push(`${name}:up`)
      return hand?.onUp?.()
    },
    cancel: () => void log.push(`${name}:cancel`),
  }
}

describe('the gesture router', () => {
  it('listens to the window only while a gesture is active and hands it every event', () => {
    const win = fakeWindow()
    const router = createGestureRouter(win.target)
    const log: string[] = []
    const seen: boolean[] = []
    const scope = router.scope((on) => seen.push(on))
    expect(win.listening()).toBe(0)
    scope.start(recorder('a', log))
    expect([win.listening(), scope.active()]).toEqual([2, true])
    win.move(5, 0)
    win.up()
    win.move(9, 0)
    expect(log).toEqual(['a:enter', 'a:move 5', 'a:up'])
    expect([win.listening(), scope.active(), router.current(), seen]).toEqual([0, false, null, [true, false]])
  })

  it.each<[string, 'move' | 'up', string[]]>([
    ['a move that returns a state hands over to it', 'move', ['a:enter', 'a:move 1', 'b:enter', 'b:move 2', 'b:up']],
    ['a release that returns a state keeps the gesture going', 'up', ['a:enter', 'a:move 1', 'a:up', 'b:enter', 'b:move 2', 'b:up']],
  ])('%s', (_name, on, expected) => {
    const win = fakeWindow()
    const scope = createGestureRouter(win.target).scope()
    const log: string[] = []
    const b = recorder('b', log)
    let handed = false
    const once = () => (handed ? undefined : ((handed = true), b))
    scope.start(recorder('a', log, on === 'move' ? { onMove: once } : { onUp: once }))
    win.move(1, 0)
    if (on === 'up') win.up()
    win.move(2, 0)
    win.up()
    expect(log).toEqual(expected)
    expect(win.listening()).toBe(0)
  })

  it('drops the active gesture when another starts, and lets a scope drop only its own', () => {
    const win = fakeWindow()
    const router = createGestureRouter(win.target)
    const log: string[] = []
    const heard: string[] = []
    const canvas = router.scope((on) => heard.push(`canvas ${on}`))
    const table = router.scope((on) => heard.push(`table ${on}`))
    canvas.start(recorder('drag', log))
    table.start(recorder('cells', log))
    expect([canvas.active(), table.active()]).toEqual([false, true])
    canvas.cancel()
    expect(table.active()).toBe(true)
    table.cancel()
    expect(log).toEqual(['drag:enter', 'drag:cancel', 'cells:enter', 'cells:cancel'])
    expect(heard).toEqual(['canvas true', 'canvas false', 'table true', 'table false'])
    expect(win.listening()).toBe(0)
  })
})
