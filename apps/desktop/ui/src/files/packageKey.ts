// The local package key of this window: asked of the host once, kept after the first good answer.
import type { HostInvoke } from './hostInvoke'

export function createPackageKey(invoke: HostInvoke): () => Promise<string> {
  let cached = ''
  return async () => {
    if (cached) return cached
    const answer = await invoke<string>('local_secret')
    if (typeof answer === 'string' && answer.trim() !== '') cached = answer
    return answer ?? ''
  }
}
