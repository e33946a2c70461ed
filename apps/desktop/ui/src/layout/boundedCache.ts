/**
 * A size-limited memo table. When it is full it is emptied whole: pagination
 * re-runs on every edit, so a cheap reset beats per-entry bookkeeping.
 */
export class BoundedCache<V> {
  private readonly entries = new Map<string, V>()

  constructor(readonly limit: number) {}

  get size(): number {
    return this.entries.size
  }

  get(key: string): V | undefined {
    return this.entries.get(key)
  }

  set(key: string, value: V): V {
    if (!this.entries.has(key) && this.entries.size >= this.limit) this.entries.clear()
    this.entries.set(key, value)
    return value
  }

  /** Returns the cached value, computing and storing it on a miss. */
  getOrCompute(key: string, compute: () => V): V {
    const hit = this.entries.get(key)
    if (hit !== undefined || this.entries.has(key)) return hit as V
    return this.set(key, compute())
  }

  clear(): void {
    this.entries.clear()
  }
}
