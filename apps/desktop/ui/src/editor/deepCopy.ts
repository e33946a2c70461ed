import { toRaw } from 'vue'

/** A detached deep copy of a plain record, also when it is (or holds) a reactive proxy. */
export function deepCopy<T>(value: T): T {
  try {
    return structuredClone(toRaw(value))
  } catch {
    // Reactive proxies nested inside the record cannot be cloned structurally.
    return JSON.parse(JSON.stringify(value)) as T
  }
}
