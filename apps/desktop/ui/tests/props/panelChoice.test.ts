import { describe, expect, it } from 'vitest'
import type { BlockRecord, DocumentRecord } from '../../src/model/types'
import { panelChoice, returnsToProps, type PanelState } from '../../src/props/panelChoice'

const doc = { pages: [{ blocks: [] }, { blocks: [] }] } as unknown as DocumentRecord
const block = (kind: string) => ({ id: 'b', kind }) as BlockRecord
const state = (over: Partial<PanelState>): PanelState => ({
  doc, formFieldSelected: false, block: null, cellSelected: false, dividerSelected: false, target: { type: 'doc' }, ...over,
})

describe('which panel the pane shows', () => {
  it.each([
    ['a form field wins over its block', { formFieldSelected: true, block: block('text') }, { kind: 'formField' }],
    ['a table divider', { block: block('table'), dividerSelected: true, cellSelected: true }, { kind: 'divider' }],
    ['table cells', { block: block('table'), cellSelected: true }, { kind: 'cells' }],
    ['a table without cells', { block: block('table') }, { kind: 'block', panel: 'table' }],
    ['a cell selection left over on a text block', { block: block('text'), cellSelected: true }, { kind: 'block', panel: 'text' }],
    ['a drawing', { block: block('drawing') }, { kind: 'block', panel: 'drawing' }],
    ['an image', { block: block('image') }, { kind: 'block', panel: 'image' }],
    ['a shape', { block: block('shape') }, { kind: 'block', panel: 'shape' }],
    ['a group', { block: block('group') }, { kind: 'block', panel: 'group' }],
    ['a reference block', { block: block('ref') }, { kind: 'block', panel: 'text' }],
    ['a block wins over a section target', { block: block('image'), target: { type: 'section', index: 1 } }, { kind: 'block', panel: 'image' }],
    ['an existing section', { target: { type: 'section', index: 1 } }, { kind: 'section', index: 1 }],
    ['a section that is gone', { target: { type: 'section', index: 2 } }, { kind: 'doc' }],
    ['a page of an existing section', { target: { type: 'page', section: 0, seq: 3 } }, { kind: 'page', section: 0, seq: 3 }],
    ['a page of a section that is gone', { target: { type: 'page', section: 5, seq: 0 } }, { kind: 'doc' }],
    ['nothing loaded', { doc: null, target: { type: 'section', index: 0 } }, { kind: 'doc' }],
  ] as [string, Partial<PanelState>, unknown][])('%s', (_, over, choice) => {
    expect(panelChoice(state(over))).toEqual(choice)
  })

  it('only the document panel leaves the data tab open', () => {
    expect(returnsToProps({ kind: 'doc' })).toBe(false)
    expect(returnsToProps({ kind: 'section', index: 0 })).toBe(true)
    expect(returnsToProps({ kind: 'block', panel: 'text' })).toBe(true)
  })
})
