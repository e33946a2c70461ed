// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import QuonProductPropsDialog from '../../src/dataeditors/QuonProductPropsDialog.vue'
import { docOf, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from '../ribbon/mountTab'
import type { AttributeValue } from '../../src/model/types'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const settle = async () => {
  for (let i = 0; i < 6; i++) {
    await new Promise((r) => setTimeout(r, 0))
    await nextTick()
  }
}

describe('product properties dialog', () => {
  it('fills in a document value and the editor stores the list with one undo step', async () => {
    const saved: AttributeValue[][] = []
    const m = await mountOn(QuonProductPropsDialog, docOf([section([])], { dataAddable: true }), {}, { modelValue: true, onSave: (e: { props: AttributeValue[] }) => saved.push(e.props) })
    await settle()
    const rows = [...document.querySelectorAll<HTMLElement>('.product-props-dialog tr[data-prop]')]
    expect(rows.length).toBeGreaterThan(5)
    const custom = document.querySelector<HTMLInputElement>('.product-props-dialog tr[data-custom="0"] input')!
    custom.value = '图号'
    custom.dispatchEvent(new Event('input'))
    await settle()
    expect(document.querySelectorAll('.product-props-dialog tr[data-custom]')).toHaveLength(2)
    const valueInput = document.querySelectorAll<HTMLInputElement>('.product-props-dialog tr[data-custom="0"] input')
    const last = valueInput[valueInput.length - 1]
    last.value = 'A-1'
    last.dispatchEvent(new Event('input'))
    await settle()
    ;(document.querySelector('[data-command="product-props-save"]') as HTMLElement).click()
    await settle()
    expect(saved).toHaveLength(1)
    expect(saved[0].find((p) => p.name === '图号')).toMatchObject({ value: 'A-1' })
    m.editor.productProps.saved(saved[0])
    expect(m.ctx.doc.value!.props.find((p) => p.name === '图号')?.value).toBe('A-1')
    m.ctx.undo()
    expect(m.ctx.doc.value!.props.some((p) => p.name === '图号')).toBe(false)
    m.unmount()
  })
})
