// The days, months and years the calendar pop-up offers.

export interface CalendarDay {
  year: number
  month: number
  day: number
  /** Belongs to another month than the one shown. */
  out: boolean
}

/** 42 days from the Monday on or before the first of the month. */
export function monthDays(year: number, month: number): CalendarDay[] {
  const first = new Date(year, month - 1, 1)
  const back = (first.getDay() + 6) % 7
  const days: CalendarDay[] = []
  for (let i = 0; i < 42; i++) {
    const d = new Date(year, month - 1, 1 - back + i)
    days.push({ year: d.getFullYear(), month: d.getMonth() + 1, day: d.getDate(), out: d.getMonth() !== month - 1 })
  }
  return days
}

/** The twelve years of the page that holds the year, starting at a multiple of 12. */
export function yearPage(year: number): number[] {
  const start = Math.floor(year / 12) * 12
  return Array.from({ length: 12 }, (_, i) => start + i)
}

/** The month before or after, across year ends. */
export function stepMonth(year: number, month: number, delta: number): { year: number; month: number } {
  const index = year * 12 + (month - 1) + delta
  return { year: Math.floor(index / 12), month: (index % 12) + 1 }
}
