// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick } from 'vue'
import QuonEditorRibbon from '../../src/ribbon/QuonEditorRibbon.vue'
import { provideQuonEditor } from '../../src/editor/context'
import { docOf, notices, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

afterEach(resetEnvironment)

async function mountRibbon(template = false) {
  const opened = await openEditor(docOf([section([{ id: 't', kind: 'table', layout: 'float', x: 20, y: 20, w: 40, h: 20, rows: [['a']], colWidths: [40] }])]), { template })
  const Root = defineComponent({
    setup() {
      provideQuonEditor(opened.ctx)
      return () => h(QuonEditorRibbon)
    },
  })
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp(Root)
  app.mount(el)
  await nextTick()
  const tabs = () => [...el.querySelectorAll('.ce-ribbon__tab')].map((t) => t.textContent!.trim())
  return { ...opened, el, tabs, unmount: () => app.unmount() }
}

describe('ribbon frame', () => {
  it('follows the selection, falls back to the home tab and marks unsaved changes', async () => {
    const { ctx, el, tabs, unmount } = await mountRibbon()
    expect(tabs()).not.toContain('表格')
    ctx.selectBlockById(0, 't')
    await nextTick()
    expect(tabs()).toContain('表格')
    ctx.tab.value = 'table'
    ctx.selectMany([])
    await nextTick()
    await nextTick()
    expect(ctx.tab.value).toBe('home')
    ctx.dirty.value = false
    await nextTick()
    expect(el.querySelector('.ce-ribbon__dirty')).toBeNull()
    ctx.selectBlockById(0, 't')
    ctx.patchSelected({ x: 30 })
    await nextTick()
    expect(el.querySelector('.ce-ribbon__dirty')?.textContent).toBe('●')
    const sections = ctx.doc.value!.pages.length
    expect(el.querySelector('.ce-ribbon__counts')?.textContent).toBe(`共 ${sections} 节 · 共 ${ctx.pageCount.value} 页`)
    unmount()
  })

  it('the File tab disables archiving and sign-off, and names save-as for the mode', async () => {
    for (const template of [false, true]) {
      const { ctx, el, unmount } = await mountRibbon(template)
      ctx.tab.value = 'file'
      await nextTick()
      const cmd = (c: string) => el.querySelector(`[data-command="${c}"]`) as HTMLElement | null
      expect(cmd('saveAs')!.title).toBe(template ? '把当前文件另存为一份新的工艺规程模板并打开' : '把当前文件另存为一份新的工艺规程并打开')
      if (template) expect([cmd('archive'), cmd('applySign')]).toEqual([null, null])
      else expect([cmd('archive')!.getAttribute('aria-disabled'), cmd('applySign')!.getAttribute('aria-disabled')]).toEqual(['true', 'true'])
      cmd('saveAs')!.click()
      expect(notices.at(-1)).toEqual(['info', template ? '当前环境不支持另存为模板。' : '当前环境不支持另存为。'])
      unmount()
    }
  })
})
