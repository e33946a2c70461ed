import { customRef, type Ref } from 'vue'

/** The editor's dirty flag, with a count of the times something marked the document changed. */
export interface DirtyFlag {
  readonly flag: Ref<boolean>
  /**
   * Grows with every mark (a write of true), also while the flag is already set: a save that takes
   * a while can tell whether the document was changed after it took the document to write.
   */
  marks(): number
}

export function createDirtyFlag(): DirtyFlag {
  let value = false
  let marks = 0
  const flag = customRef<boolean>((track, trigger) => ({
    get() {
      track()
      return value
    },
    set(next) {
      const dirty = Boolean(next)
      if (dirty) marks++
      if (dirty === value) return
      value = dirty
      trigger()
    },
  }))
  return { flag, marks: () => marks }
}
