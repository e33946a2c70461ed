// A closed editor's objects (tens of MiB each, with thousands of detached elements) are freed only
// by a full collection of the web view's heap, and its collector runs one only once the heap has
// grown enough since the last. Closing a tab allocates little, so the closed editors waited for
// minutes and piled up over a working day. A large buffer that is never written costs address
// space, not memory, yet counts as growth: held while a few young collections run, it makes the
// collector run a full one soon after, which takes the closed editors with it. The page has no
// way to ask for a collection outright.

/** How long the page waits after the last editor closed, so closing many tabs nudges once. */
export const QUIET_MS = 1000
const BALLAST_BYTES = 512 * 1048576
const STEPS = 20
const STEP_MS = 50
const STEP_OBJECTS = 50_000

/** Held at module level while the nudge runs, so that the collector sees it alive. */
let ballast: ArrayBuffer | null = null
let timer: ReturnType<typeof setTimeout> | null = null
let running = false

const pause = (ms: number) => new Promise<void>((done) => setTimeout(done, ms))

/** Short-lived objects, so that young collections run while the ballast is held. */
function allocateYoung(): number {
  let young: { i: number }[] | null = []
  for (let i = 0; i < STEP_OBJECTS; i++) young.push({ i })
  const made = young.length
  young = null
  return made
}

/**
 * Nudges the collector into a full collection; false when a nudge is already running or the
 * ballast cannot be had (then nothing else happens).
 */
export async function nudgeCollection(wait: (ms: number) => Promise<void> = pause): Promise<boolean> {
  if (running) return false
  try {
    ballast = new ArrayBuffer(BALLAST_BYTES)
  } catch {
    return false
  }
  running = true
  try {
    for (let step = 0; step < STEPS; step++) {
      allocateYoung()
      await wait(STEP_MS)
    }
    return ballast.byteLength === BALLAST_BYTES
  } finally {
    ballast = null
    running = false
  }
}

/** An editor has closed: the collector is nudged once the page has been quiet for `QUIET_MS`. */
export function nudgeCollectionSoon(): void {
  if (timer !== null) clearTimeout(timer)
  timer = setTimeout(() => {
    timer = null
    void nudgeCollection()
  }, QUIET_MS)
}

/** Whether a nudge is waiting or running (for tests). */
export const nudgePending = (): boolean => timer !== null || running
