import { inject, provide, type InjectionKey } from 'vue'
import type { QuonEditorContext } from './quonEditorContext'

/** The key under which an editor provides its context to everything it renders. */
export const QUON_EDITOR_KEY: InjectionKey<QuonEditorContext> = Symbol('quon-editor')

export const MISSING_CONTEXT_MESSAGE = 'QuonEditor 上下文未提供（应在 QuonEditorView 中 provideQuonEditor）'

/** Makes the context available to the editor's descendants; call in the editor's setup. */
export function provideQuonEditor(context: QuonEditorContext): void {
  provide(QUON_EDITOR_KEY, context)
}

/** The nearest enclosing editor's context; throws when rendered outside an editor. */
export function useQuonEditor(): QuonEditorContext {
  const context = inject(QUON_EDITOR_KEY, null)
  if (!context) throw new Error(MISSING_CONTEXT_MESSAGE)
  return context
}

/** The context, or null for views that are also painted outside an editor (thumbnails, print). */
export function useQuonEditorOptional(): QuonEditorContext | null {
  return inject(QUON_EDITOR_KEY, null)
}
