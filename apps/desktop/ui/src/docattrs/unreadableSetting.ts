/**
 * The stored attribute list exists but cannot be read (a read error, text that
 * is not JSON, JSON that is not a list). It is not the same as no list: the
 * built-in list stands in, but nothing may overwrite the stored one unasked.
 */
export class UnreadableDocAttrsError extends Error {
  constructor(cause: string) {
    super(`文档属性设置无法读取：${cause}`)
    this.name = 'UnreadableDocAttrsError'
  }
}

export const isUnreadableDocAttrs = (error: unknown): error is UnreadableDocAttrsError =>
  error instanceof UnreadableDocAttrsError || (error as { name?: unknown } | null)?.name === 'UnreadableDocAttrsError'
