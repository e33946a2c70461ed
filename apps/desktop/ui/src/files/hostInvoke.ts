// How the file service reaches the host: one `invoke(name, args)` function (the host module's, or a
// fake host in tests). Bytes go out and come back as Uint8Arrays (a fake host may answer arrays of numbers).

export type HostInvoke = <T = unknown>(name: string, args?: Record<string, unknown>) => Promise<T>

/** Host bytes (an array of numbers, or a typed array) as a Uint8Array. */
export function asBytes(value: unknown): Uint8Array {
  if (value instanceof Uint8Array) return value
  if (Array.isArray(value)) return Uint8Array.from(value as number[])
  throw new Error('宿主返回的数据不是字节数组')
}

/** The message of a failed host call or codec step: the host answers its sentence as a plain text. */
export function messageOf(error: unknown): string {
  if (typeof error === 'string') return error
  if (error instanceof Error) return error.message
  return String(error)
}
