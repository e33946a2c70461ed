// The window's close request: asks about unsaved changes once, ignores repeats while asking, and
// destroys the window only after the user chose to proceed.

export interface CloseRequestDeps {
  /** Resolves true to proceed (saved or discarded), false to stay. */
  askUnsaved: () => Promise<boolean>
  destroy: () => Promise<unknown>
}

export interface CloseRequestHandler {
  /** Handles one close request; resolves true when the window may close by itself. */
  request(): Promise<boolean>
  readonly closing: boolean
  readonly closeConfirmed: boolean
}

export function createCloseRequestHandler(deps: CloseRequestDeps): CloseRequestHandler {
  let closing = false
  let closeConfirmed = false
  return {
    get closing() {
      return closing
    },
    get closeConfirmed() {
      return closeConfirmed
    },
    async request() {
      if (closeConfirmed) return true
      if (closing) return false
      closing = true
      let proceed: boolean
      try {
        proceed = await deps.askUnsaved()
      } finally {
        closing = false
      }
      if (!proceed) return false
      closeConfirmed = true
      await deps.destroy().catch(() => {})
      return false
    },
  }
}
