// The shell's own save-as, which the ribbon's "另存为" runs where the shell has one: on the desktop
// the tab is saved to a file the user picks (the same command as the tab menu's "另存为…"),
// instead of the library save-as that the desktop adapter cannot offer.
import { inject, type InjectionKey } from 'vue'

export type ShellSaveAs = () => Promise<void> | void

export const SHELL_SAVE_AS: InjectionKey<ShellSaveAs> = Symbol('shell-save-as')

/** The shell's save-as for the editor in front, or null where the shell has none. */
export function useShellSaveAs(): ShellSaveAs | null {
  return inject(SHELL_SAVE_AS, null)
}
