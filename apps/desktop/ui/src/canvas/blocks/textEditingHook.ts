// How a live text view reaches the editor's formatting commands: the canvas hands down where to
// register its editing port while the view is open.
import type { InjectionKey } from 'vue'
import type { TextEditingPort } from '../../editor/textStyles/textTargets'

export interface TextEditingHook {
  register(port: TextEditingPort): void
  /** Withdraws the port, unless another view has registered its own since. */
  unregister(port: TextEditingPort): void
  /** The caret or selection inside the registered view moved. */
  caretMoved(port: TextEditingPort): void
}

export const TEXT_EDITING_HOOK: InjectionKey<TextEditingHook> = Symbol('text-editing-hook')

/** A hook over one registration slot that only the latest registrant can clear. */
export function textEditingHook(set: (port: TextEditingPort | null) => void, moved: () => void = () => {}): TextEditingHook {
  let current: TextEditingPort | null = null
  return {
    register(port) {
      current = port
      set(port)
    },
    unregister(port) {
      if (current !== port) return
      current = null
      set(null)
    },
    caretMoved(port) {
      if (current === port) moved()
    },
  }
}
