// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { createApp, defineComponent, h } from 'vue'
import {
  MISSING_CONTEXT_MESSAGE,
  provideQuonEditor,
  useQuonEditor,
  useQuonEditorOptional,
} from '../../src/editor/context'
import { createQuonEditor } from '../../src/editor/editorInstance'
import { CONTEXT_MEMBER_OWNERS, type MembersOwnedBy } from '../../src/editor/memberTable'
import type { MissingContextMembers, QuonEditorContext } from '../../src/editor/quonEditorContext'

/** Members of the owners built so far that are still to come. */
const NOT_YET_BUILT = [] as const
const BUILT_OWNERS: readonly string[] = ['editor', 'pagination', 'selection', 'sections', 'loadSave', 'frame', 'clipboard', 'textStyles', 'fillMarks', 'insertion', 'templatePages', 'dataEditors', 'tableEditing']

/** Members built so far: the editor's own, pagination's, the editing core's, and the document and dirty flag it holds. */
type BuiltMembers =
  | Exclude<MembersOwnedBy<'editor' | 'pagination' | 'selection' | 'sections' | 'loadSave' | 'frame' | 'clipboard' | 'textStyles' | 'fillMarks' | 'insertion' | 'templatePages' | 'dataEditors' | 'tableEditing'>, (typeof NOT_YET_BUILT)[number]>
  | 'doc'
  | 'dirty'

// Checked by the type checker, not at run time: the type check fails when a built member is
// missing from the context or counted as missing.
type NoneLeft<T> = [T] extends [never] ? true : false
export const builtArePresent: NoneLeft<Exclude<BuiltMembers, keyof QuonEditorContext>> = true
export const builtAreNotMissing: NoneLeft<Extract<BuiltMembers, MissingContextMembers>> = true

function newContext(): QuonEditorContext {
  return createQuonEditor({}, { dirtyChange() {}, close() {} }, { layout: () => ({ pages: [], sectionStart: [] }) }).context
}

function mountWith(child: () => unknown, context?: QuonEditorContext) {
  const errors: unknown[] = []
  let seen: unknown
  const Child = defineComponent({
    setup() {
      seen = child()
      return () => h('i')
    },
  })
  const Root = defineComponent({
    setup() {
      if (context) provideQuonEditor(context)
      return () => h(Child)
    },
  })
  const app = createApp(Root)
  app.config.errorHandler = (err) => void errors.push(err)
  app.config.warnHandler = () => {}
  app.mount(document.createElement('div'))
  app.unmount()
  return { errors, seen }
}

describe('editor context', () => {
  it('holds exactly the members built so far', () => {
    const built = Object.entries(CONTEXT_MEMBER_OWNERS)
      .filter(([name, owner]) => BUILT_OWNERS.includes(owner) && !(NOT_YET_BUILT as readonly string[]).includes(name))
      .map(([name]) => name)
    expect(Object.keys(newContext()).sort()).toEqual(built.sort())
  })

  it('useQuonEditor fails at once outside an editor', () => {
    const { errors } = mountWith(useQuonEditor)
    expect(errors).toHaveLength(1)
    expect((errors[0] as Error).message).toBe(MISSING_CONTEXT_MESSAGE)
    expect(MISSING_CONTEXT_MESSAGE).toBe('QuonEditor 上下文未提供（应在 QuonEditorView 中 provideQuonEditor）')
  })

  it('useQuonEditorOptional gives null outside an editor and the context inside', () => {
    expect(mountWith(useQuonEditorOptional)).toEqual({ errors: [], seen: null })
    const context = newContext()
    expect(mountWith(useQuonEditor, context).seen).toBe(context)
    expect(mountWith(useQuonEditorOptional, context).seen).toBe(context)
  })
})
