/** Asks the user to confirm; resolves true only on confirmation. */
export type Confirmer = (message: string, title: string, buttons?: { confirm?: string; cancel?: string }) => Promise<boolean>

let confirmer: Confirmer | null = null

/** Installs the message box the editor asks its questions with (the shell's; tests pass a stub). */
export function setEditorConfirmer(fn: Confirmer | null): void {
  confirmer = fn
}

/** Without a message box nothing destructive happens: the question counts as declined. */
export async function confirmAction(message: string, title: string, buttons?: { confirm?: string; cancel?: string }): Promise<boolean> {
  if (!confirmer) return false
  try {
    return (await confirmer(message, title, buttons)) === true
  } catch {
    return false
  }
}
