import { createApp, defineComponent, h, nextTick, type Component } from 'vue'
import ElementPlus from 'element-plus'
import { provideQuonEditor } from '../../src/editor/context'
import { openEditor, type OpenOptions } from '../editor-core/fixtures'
import type { DocumentRecord } from '../../src/model/types'
import type { QuonEditorContext } from '../../src/editor/quonEditorContext'

/** Mounts a ribbon tab or pane on a real editor (happy-dom); `cmd` finds a control by its data-command. */
/** Props may be read from the editor on every render (for panes that take the paginated pages). */
export async function mountOn(
  component: Component,
  doc: DocumentRecord,
  options: OpenOptions = {},
  props: Record<string, unknown> | ((ctx: QuonEditorContext) => Record<string, unknown>) = {},
) {
  const opened = await openEditor(doc, options)
  const Root = defineComponent({
    setup() {
      provideQuonEditor(opened.ctx)
      return () => h('div', [h(component, typeof props === 'function' ? props(opened.ctx) : props)])
    },
  })
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp(Root).use(ElementPlus)
  app.mount(el)
  await nextTick()
  const q = <E extends Element = HTMLElement>(selector: string) => el.querySelector(selector) as E | null
  const cmd = (name: string) => q<HTMLElement>(`[data-command="${name}"]`)
  const disabled = (name: string) => {
    const c = cmd(name)
    if (!c) return null
    const own = c.matches('button, select, input') ? c : c.querySelector('button, select, input')
    return c.getAttribute('aria-disabled') === 'true' || (own as HTMLButtonElement | null)?.disabled === true || c.querySelector('[aria-disabled="true"]') !== null
  }
  const click = async (selector: string) => {
    const target = document.querySelector(selector) as HTMLElement | null
    if (!target) throw new Error(`nothing matches ${selector}`)
    target.click()
    await nextTick()
  }
  const change = async (selector: string, value: string) => {
    const input = document.querySelector(selector) as HTMLInputElement
    input.value = value
    input.dispatchEvent(new Event('change', { bubbles: true }))
    await nextTick()
  }
  return { ...opened, el, q, cmd, disabled, click, change, unmount: () => { app.unmount(); el.remove() } }
}
