// The calendar a date field opens: day, month and year views, "清除" and "今天".
import './formPopups.css'
import { monthDays, stepMonth, yearPage } from './calendarGrid'
import { openPopup } from './popupElement'
import { formatDateValue, parseDateValue } from './typedValues'

export const CALENDAR_CLASS = 'quon-ff-cal'
const WEEK = ['一', '二', '三', '四', '五', '六', '日']

type View = 'day' | 'month' | 'year'

/** Opens the calendar under the field; resolves with the picked date, "" when cleared, undefined when cancelled. */
export function openCalendar(anchor: Element, value: string, today: Date = new Date()): Promise<string | undefined> {
  return new Promise((resolve) => {
    const popup = openPopup(anchor, CALENDAR_CLASS, resolve)
    const el = popup.element
    el.style.width = '252px'
    const current = parseDateValue(value)
    const separator = current?.separator ?? '-'
    let year = current?.year ?? today.getFullYear()
    let month = current?.month ?? today.getMonth() + 1
    let view: View = 'day'
    const doc = el.ownerDocument

    const button = (text: string, className: string, onClick: () => void, title = '') => {
      const b = doc.createElement('button')
      b.type = 'button'
      b.className = className
      b.textContent = text
      if (title) b.title = title
      b.addEventListener('mousedown', (e) => e.preventDefault())
      b.addEventListener('click', (e) => {
        e.stopPropagation()
        onClick()
      })
      return b
    }
    const step = (direction: number) => {
      if (view === 'day') ({ year, month } = stepMonth(year, month, direction))
      else year += direction * (view === 'month' ? 1 : 12)
      render()
    }
    const render = () => {
      el.textContent = ''
      const head = doc.createElement('div')
      head.className = 'cal-head'
      const page = yearPage(year)
      const title =
        view === 'day'
          ? button(`${year} 年 ${month} 月`, 'cal-title', () => ((view = 'month'), render()), '快速选年月')
          : view === 'month'
            ? button(`${year} 年`, 'cal-title', () => ((view = 'year'), render()), '快速选年')
            : button(`${page[0]} - ${page[11]}`, 'cal-title', () => {})
      head.append(button('‹', 'cal-prev', () => step(-1), '上一页'), title, button('›', 'cal-next', () => step(1), '下一页'))
      el.appendChild(head)
      const grid = doc.createElement('div')
      grid.className = `cal-grid cal-${view}`
      if (view === 'day') {
        for (const name of WEEK) {
          const cell = doc.createElement('span')
          cell.className = 'cal-week'
          cell.textContent = name
          grid.appendChild(cell)
        }
        for (const d of monthDays(year, month)) {
          const classes = ['cal-day']
          if (d.out) classes.push('out')
          if (d.year === today.getFullYear() && d.month === today.getMonth() + 1 && d.day === today.getDate()) classes.push('today')
          if (current && d.year === current.year && d.month === current.month && d.day === current.day) classes.push('on')
          const b = button(String(d.day), classes.join(' '), () => popup.finish(formatDateValue(d.year, d.month, d.day, separator)))
          b.dataset.date = formatDateValue(d.year, d.month, d.day)
          grid.appendChild(b)
        }
      } else if (view === 'month') {
        for (let m = 1; m <= 12; m++) grid.appendChild(button(`${m} 月`, 'cal-month', () => ((month = m), (view = 'day'), render())))
      } else {
        for (const y of page) grid.appendChild(button(String(y), 'cal-year', () => ((year = y), (view = 'month'), render())))
      }
      el.appendChild(grid)
      const foot = doc.createElement('div')
      foot.className = 'cal-foot'
      foot.append(
        button('清除', 'cal-clear', () => popup.finish('')),
        button('今天', 'cal-today', () => popup.finish(formatDateValue(today.getFullYear(), today.getMonth() + 1, today.getDate(), separator))),
      )
      el.appendChild(foot)
    }
    render()
    popup.place()
  })
}
