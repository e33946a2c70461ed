// @vitest-environment happy-dom
import { afterEach, expect, it, vi } from 'vitest'
import { HOVER_CARD_CLASS, installChipHoverCard } from '../../src/fieldtree'
import { DATA_CHIP_CLASS } from '../../src/fields/chips'

afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

it('takes its card out of the page when its editor stops it', () => {
  vi.useFakeTimers()
  const chip = document.createElement('span')
  chip.className = DATA_CHIP_CLASS
  chip.setAttribute('data-src', 'self::gone')
  chip.textContent = 'x'
  document.body.appendChild(chip)
  const stop = installChipHoverCard(document)
  chip.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }))
  vi.advanceTimersByTime(500)
  expect(document.querySelectorAll(`.${HOVER_CARD_CLASS}`)).toHaveLength(1)
  stop()
  expect(document.querySelectorAll(`.${HOVER_CARD_CLASS}`)).toHaveLength(0)
})
