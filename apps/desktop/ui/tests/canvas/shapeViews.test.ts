// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick, reactive, type Component } from 'vue'
import { SHAPE_PRESETS, shapeOutline } from '../../src/shapes'
import { SHAPE_VIEWS, SHAPE_VIEW_FOLDERS, shapeViewFor } from '../../src/canvas/shapes/presetRegistry'
import QuonShapePreset from '../../src/canvas/shapes/QuonShapePreset.vue'
import QuonShapeLayer from '../../src/canvas/shapes/QuonShapeLayer.vue'
import { selectedPathNode } from '../../src/canvas/shapes/selectedPathNode'
import type { BlockRecord, ShapePath } from '../../src/model/types'

const mounted: Array<() => void> = []
afterEach(() => {
  // Views listen on the window: each test's views must be gone before the next one starts.
  for (const unmount of mounted.splice(0)) unmount()
  document.body.innerHTML = ''
  selectedPathNode.value = null
})

function mount(component: Component, props: Record<string, unknown>) {
  const el = document.createElement('div')
  document.body.appendChild(el)
  const patches: unknown[] = []
  const state = reactive({ ...props })
  const app = createApp({ render: () => h(component, { ...state, onPatch: (...args: unknown[]) => patches.push(args.length === 1 ? args[0] : args) }) })
  app.mount(el)
  let done = false
  const unmount = () => {
    if (!done) app.unmount()
    done = true
  }
  mounted.push(unmount)
  return { el, patches, state, unmount }
}

const shapeBlock = (extra: Partial<BlockRecord> = {}): BlockRecord =>
  ({ id: 'b1', kind: 'shape', shape: 'rect', x: 0, y: 0, w: 40, h: 20, shapeFill: '#e8f0ff', shapeStroke: '#3370ff', shapeStrokeWidth: 0.35, ...extra }) as BlockRecord

const pointer = (type: string, x: number, y: number, target: EventTarget = window) =>
  target.dispatchEvent(new PointerEvent(type, { clientX: x, clientY: y, button: 0, bubbles: true }))

describe('preset registry', () => {
  it('has a view for every gallery preset, the free path and the other right-triangle name, in their folders', () => {
    for (const { name } of SHAPE_PRESETS) expect(SHAPE_VIEWS.has(name), name).toBe(true)
    expect(SHAPE_VIEWS.has('rtTriangle')).toBe(true)
    const perFolder: Record<string, number> = {}
    for (const folder of SHAPE_VIEW_FOLDERS.values()) perFolder[folder] = (perFolder[folder] ?? 0) + 1
    expect(perFolder).toEqual({
      'basic-shapes': 41, 'block-arrows': 25, callouts: 20, custom: 1, 'equation-shapes': 6,
      flowcharts: 30, lines: 11, rectangles: 9, 'stars-and-banners': 20,
    })
    expect(SHAPE_VIEW_FOLDERS.get('customPath')).toBe('custom')
    expect(shapeViewFor('noSuchShape')).toBe(QuonShapePreset)
    expect(shapeViewFor('')).toBe(SHAPE_VIEWS.get('rect'))
  })

  it('every preset view draws its own outline', () => {
    for (const [name, view] of SHAPE_VIEWS) {
      if (name === 'customPath') continue
      const { el, unmount } = mount(view, { block: shapeBlock({ shape: name }), widthPx: 80, heightPx: 40, scale: 1 })
      expect(el.querySelector('path')!.getAttribute('d'), name).toBe(shapeOutline(name, 80, 40))
      unmount()
    }
  })
})

describe('preset view', () => {
  it.each([
    ['a filled preset', shapeBlock(), { fill: '#e8f0ff', stroke: '#3370ff' }],
    ['a line-like preset has no fill', shapeBlock({ shape: 'lineCurve' }), { fill: 'none' }],
    ['an empty stroke draws no outline', shapeBlock({ shapeStroke: '' }), { stroke: 'none' }],
    ['a gradient with stops fills by its id', shapeBlock({ id: 'a.b/c', shapeGradient: { type: 'linear', angle: 30, stops: [{ offset: 0, color: '#fff' }, { offset: 1, color: '#000' }] } }), { fill: 'url(#quon-gradient-a-b-c)' }],
  ])('%s', (_name, block, attributes) => {
    const { el } = mount(QuonShapePreset, { shape: block.shape, block, widthPx: 80, heightPx: 40, scale: 2 })
    const svg = el.querySelector('svg.quon-shape-svg')!
    expect(svg.getAttribute('viewBox')).toBe('0 0 80 40')
    expect(svg.getAttribute('preserveAspectRatio')).toBe('none')
    const path = svg.querySelector('path')!
    for (const [key, value] of Object.entries(attributes)) expect(path.getAttribute(key)).toBe(value)
    expect(Number(path.getAttribute('stroke-width'))).toBeCloseTo(0.35 * (96 / 25.4) * 2, 6)
    if (block.shapeGradient) {
      const gradient = svg.querySelector('linearGradient')!
      expect(gradient.getAttribute('id')).toBe('quon-gradient-a-b-c')
      expect(gradient.getAttribute('gradientTransform')).toBe('rotate(30 0.5 0.5)')
      expect(gradient.querySelectorAll('stop')).toHaveLength(2)
    }
  })
})

describe('free path view', () => {
  const view = SHAPE_VIEWS.get('customPath')!
  const free = (shapePath: ShapePath | null, extra: Partial<BlockRecord> = {}) => shapeBlock({ shape: 'customPath', shapePath, ...extra })

  it('draws the default square and shows four nodes and four midpoints only while active', async () => {
    const mounted = mount(view, { block: free(null), widthPx: 100, heightPx: 50, scale: 1, active: false })
    const svg = mounted.el.querySelector('svg.quon-custom-path')!
    expect(svg.getAttribute('aria-label')).toBe('可编辑的自定义路径')
    expect(svg.querySelector('path')!.getAttribute('d')).toBe('M 12 6 L 88 6 L 88 44 L 12 44 L 12 6 Z')
    expect(svg.querySelector('path')!.getAttribute('fill-rule')).toBe('evenodd')
    expect(svg.querySelectorAll('.quon-path-node')).toHaveLength(0)
    mounted.state.active = true
    await nextTick()
    expect(svg.querySelectorAll('.quon-path-node')).toHaveLength(4)
    expect(svg.querySelectorAll('.quon-path-midpoint')).toHaveLength(4)
  })

  it('an open path is not filled even with a fill colour', () => {
    const { el } = mount(view, { block: free({ closed: false, nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] }), widthPx: 100, heightPx: 50, active: true })
    expect(el.querySelector('path')!.getAttribute('fill')).toBe('none')
    expect(el.querySelectorAll('.quon-path-midpoint')).toHaveLength(2)
  })

  it('a node drag is reported once, on release, and stops at the box edge', async () => {
    const { el, patches } = mount(view, { block: free(null), widthPx: 100, heightPx: 50, active: true })
    const node = el.querySelectorAll('.quon-path-node')[2]
    pointer('pointerdown', 88, 44, node)
    pointer('pointermove', 95, 48)
    pointer('pointermove', 300, 300)
    expect(patches).toHaveLength(0)
    await nextTick()
    // The working copy is shown while dragging.
    expect(el.querySelector('path')!.getAttribute('d')).toBe('M 12 6 L 88 6 L 100 50 L 12 44 L 12 6 Z')
    pointer('pointerup', 300, 300)
    expect(patches).toEqual([{ shapePath: { closed: true, nodes: [{ x: 0.12, y: 0.12 }, { x: 0.88, y: 0.12 }, { x: 1, y: 1 }, { x: 0.12, y: 0.88 }] } }])
    expect(selectedPathNode.value).toEqual({ blockId: 'b1', ring: 0, index: 2 })
  })

  it('pressing a midpoint inserts a node there and drags it', () => {
    const { el, patches } = mount(view, { block: free(null), widthPx: 100, heightPx: 50, active: true })
    const mid = el.querySelectorAll('.quon-path-midpoint')[0]
    pointer('pointerdown', 50, 6, mid)
    pointer('pointerup', 50, 6)
    expect(patches).toHaveLength(1)
    const nodes = (patches[0] as { shapePath: ShapePath }).shapePath.nodes
    expect(nodes).toHaveLength(5)
    expect(nodes[1]).toEqual({ x: 0.5, y: 0.12 })
    expect(selectedPathNode.value?.index).toBe(1)
  })

  it('a double click toggles a corner into a curve', () => {
    const { el, patches } = mount(view, { block: free(null), widthPx: 100, heightPx: 50, active: true })
    el.querySelectorAll('.quon-path-node')[0].dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))
    const nodes = (patches[0] as { shapePath: ShapePath }).shapePath.nodes
    expect(nodes[0].curve).toBe(true)
  })

  it.each([
    ['a square loses the picked node', null, 3],
    ['a closed ring of three keeps its nodes', { nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }] }, null],
    ['an open path of two keeps its nodes', { closed: false, nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }] }, null],
  ] as const)('Delete: %s, and the block itself is not deleted', (_name, shapePath, left) => {
    const { el, patches } = mount(view, { block: free(shapePath as ShapePath | null), widthPx: 100, heightPx: 50, active: true })
    pointer('pointerdown', 0, 0, el.querySelectorAll('.quon-path-node')[0])
    pointer('pointerup', 0, 0)
    let reachedOthers = false
    const other = () => {
      reachedOthers = true
    }
    window.addEventListener('keydown', other)
    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Delete', cancelable: true }))
    window.removeEventListener('keydown', other)
    expect(reachedOthers).toBe(false)
    expect(selectedPathNode.value).toBeNull()
    if (left === null) expect(patches).toHaveLength(0)
    else expect((patches[0] as { shapePath: ShapePath }).shapePath.nodes).toHaveLength(left)
  })

  it('Delete typed into a field is left to the field', () => {
    const { el, patches } = mount(view, { block: free(null), widthPx: 100, heightPx: 50, active: true })
    pointer('pointerdown', 0, 0, el.querySelectorAll('.quon-path-node')[0])
    pointer('pointerup', 0, 0)
    const input = document.createElement('input')
    document.body.appendChild(input)
    input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Backspace', bubbles: true, cancelable: true }))
    expect(patches).toHaveLength(0)
    expect(selectedPathNode.value).not.toBeNull()
  })

  it('edits the ring of a contour that was picked', () => {
    const square = (a: number, b: number) => [{ x: a, y: a }, { x: b, y: a }, { x: b, y: b }, { x: a, y: b }]
    const { el, patches } = mount(view, { block: free({ nodes: [], contours: [square(0, 1), square(0.25, 0.75)] }), widthPx: 100, heightPx: 100, active: true })
    const inner = el.querySelectorAll('.quon-path-ring')[1].querySelectorAll('.quon-path-node')[0]
    pointer('pointerdown', 25, 25, inner)
    pointer('pointermove', 35, 35)
    pointer('pointerup', 35, 35)
    const path = (patches[0] as { shapePath: ShapePath }).shapePath
    expect(path.contours![0]).toEqual(square(0, 1))
    expect(path.contours![1][0]).toEqual({ x: 0.35, y: 0.35 })
  })
})

describe('shape layer', () => {
  it('draws each item by its registered view and forwards its patches with section and block', () => {
    const items = [
      { key: '1:a', section: 2, block: shapeBlock({ id: 'a', shape: 'star5' }), widthPx: 40, heightPx: 40, scale: 1, active: false, style: { left: '10px' } },
      { key: '1:b', section: 2, block: shapeBlock({ id: 'b', shape: 'customPath' }), widthPx: 40, heightPx: 40, scale: 1, active: true, style: { left: '60px' } },
      { key: '1:c', section: 2, block: shapeBlock({ id: 'c', shape: 'unknownThing' }), widthPx: 40, heightPx: 40, scale: 1, active: false, style: {} },
    ]
    const { el, patches } = mount(QuonShapeLayer, { items })
    expect(el.querySelector('.quon-shape-layer')!.getAttribute('aria-label')).toBe('形状图元')
    expect(el.querySelector('[data-block="a"] svg')!.getAttribute('data-shape')).toBe('star5')
    expect(el.querySelector('[data-block="c"] svg')!.getAttribute('data-shape')).toBe('unknownThing')
    const node = el.querySelector('[data-block="b"] .quon-path-node')!
    node.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))
    expect(patches[0]).toEqual([2, 'b', expect.objectContaining({ shapePath: expect.any(Object) })])
  })
})
