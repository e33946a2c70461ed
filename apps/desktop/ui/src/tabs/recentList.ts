// Recently opened files, newest first, at most twelve, one entry per path; kept in local storage.

export interface RecentEntry {
  path: string
  title: string
  at: number
}

export const RECENT_LIMIT = 12

export function recentStorageKey(identifier: string): string {
  return `${identifier}.desktop.recent`
}

export function parseRecent(text: string | null): RecentEntry[] {
  let value: unknown
  try {
    value = text === null ? [] : JSON.parse(text)
  } catch {
    return []
  }
  if (!Array.isArray(value)) return []
  return value
    .filter((e): e is RecentEntry => typeof e === 'object' && e !== null && typeof e.path === 'string' && e.path !== '')
    .map((e) => ({ path: e.path, title: typeof e.title === 'string' ? e.title : '', at: typeof e.at === 'number' ? e.at : 0 }))
    .slice(0, RECENT_LIMIT)
}

export function addRecent(list: readonly RecentEntry[], path: string, title: string, now: number): RecentEntry[] {
  return [{ path, title, at: now }, ...list.filter((e) => e.path !== path)].slice(0, RECENT_LIMIT)
}

export function removeRecent(list: readonly RecentEntry[], path: string): RecentEntry[] {
  return list.filter((e) => e.path !== path)
}

export const isTemplatePath = (path: string) => /\.tvx$/i.test(path)
