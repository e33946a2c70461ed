// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick } from 'vue'
import EditorFrame from '../../src/editor/frame/EditorFrame.vue'
import { provideQuonEditor } from '../../src/editor/context'
import { docOf, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

beforeEach(() => localStorage.clear())
afterEach(resetEnvironment)

async function mountFrame() {
  const opened = await openEditor(docOf([section([]), section([])]))
  const Root = defineComponent({
    setup() {
      provideQuonEditor(opened.ctx)
      return () => h(EditorFrame, { typedTemplate: false }, { canvas: () => h('div', { class: 'fake-canvas' }), nav: () => h('i', 'N'), props: () => h('i', 'P') })
    },
  })
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp(Root)
  app.mount(el)
  await nextTick()
  return { ...opened, el, unmount: () => app.unmount() }
}

describe('editor frame layout', () => {
  it('toggles the panes from the canvas edges and keeps their state', async () => {
    const { ctx, el, unmount } = await mountFrame()
    const toggle = (side: string) => el.querySelector(`.ce-pane-toggle.is-${side}`) as HTMLButtonElement
    expect([!!el.querySelector('.ce-nav'), !!el.querySelector('.ce-props')]).toEqual([true, true])
    expect([toggle('left').title, toggle('right').title]).toEqual(['隐藏导航窗格', '隐藏属性窗格'])
    toggle('left').click()
    toggle('right').click()
    await nextTick()
    expect([!!el.querySelector('.ce-nav'), !!el.querySelector('.ce-props')]).toEqual([false, false])
    expect([toggle('left').title, toggle('right').title]).toEqual(['显示导航窗格', '显示属性窗格'])
    expect(JSON.parse(localStorage.getItem('rovel.quon.panes:anon')!)).toEqual({ nav: false, props: false })
    expect(ctx.showNav.value).toBe(false)
    unmount()
  })

  it('a press on the canvas pane sends a section shown in the property pane back to the document', async () => {
    const { ctx, el, unmount } = await mountFrame()
    ctx.selectSectionTarget(1)
    el.querySelector('.fake-canvas')!.dispatchEvent(new Event('pointerdown', { bubbles: true }))
    expect(ctx.propsTarget.value).toEqual({ type: 'doc' })
    ctx.selectPageTarget(0, 0)
    el.querySelector('.fake-canvas')!.dispatchEvent(new Event('pointerdown', { bubbles: true }))
    expect(ctx.propsTarget.value.type).toBe('page')
    unmount()
  })
})
