// A closed editor's objects (tens of MiB each, with thousands of detached elements) are freed only by
// a full collection of the web view's heap, which its collector runs only once the heap has grown;
// closing a tab allocates little, so closed editors piled up over a working day. The page cannot ask
// for a collection itself: the host can, through the web process, and does on "release_memory".

import { invoke } from '../host'

/** How long the page waits after the last editor closed, so closing many tabs asks once. */
export const QUIET_MS = 1000

let timer: ReturnType<typeof setTimeout> | null = null

/** An editor has closed: the host is asked to collect the page's garbage once the page has been quiet. */
export function releaseMemorySoon(ask: () => Promise<unknown> = () => invoke('release_memory')): void {
  if (timer !== null) clearTimeout(timer)
  timer = setTimeout(() => {
    timer = null
    // Only a saving of memory: a refusal (or no host, in a browser) changes nothing the user sees.
    ask().catch(() => undefined)
  }, QUIET_MS)
}
