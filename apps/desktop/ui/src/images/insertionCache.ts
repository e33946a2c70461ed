/**
 * A cache that keeps at most `limit` entries in insertion order and drops the
 * oldest first, telling `onEvict` about each one it drops.
 */
export class InsertionCache<V> {
  private readonly entries = new Map<string, V>()

  constructor(
    readonly limit: number,
    private readonly onEvict?: (key: string, value: V) => void,
  ) {}

  get size(): number {
    return this.entries.size
  }

  get(key: string): V | undefined {
    return this.entries.get(key)
  }

  has(key: string): boolean {
    return this.entries.has(key)
  }

  set(key: string, value: V): void {
    const old = this.entries.get(key)
    if (this.entries.has(key)) {
      this.entries.delete(key)
      if (old !== value) this.onEvict?.(key, old as V)
    }
    this.entries.set(key, value)
    while (this.entries.size > this.limit) {
      const [oldestKey, oldest] = this.entries.entries().next().value as [string, V]
      this.entries.delete(oldestKey)
      this.onEvict?.(oldestKey, oldest)
    }
  }

  delete(key: string): void {
    const value = this.entries.get(key)
    if (!this.entries.has(key)) return
    this.entries.delete(key)
    this.onEvict?.(key, value as V)
  }

  clear(): void {
    for (const key of [...this.entries.keys()]) this.delete(key)
  }
}
