// Road 8, the floor: the same key presses and the same scroll as roads 2 and 3, on bare pages in
// the same web view. Over the shown document area a layer of its size is laid with sheets where
// the document's pages are (the same sizes, places and scroll height) and nothing else on them; a
// key press types into an editable line on one sheet whose raster, a canvas of the page's size at
// pixel ratio 2, is painted again for each key. What the editor's roads take beyond these is the
// editor's; the figures of roads 2 and 3 are also given as ratios to these, from the same round.
import { AFTER_NEXT_FRAME } from '../realAppSession.mjs'
import { scrollScript, SHOWN_SCROLLER } from './scroll.mjs'
import { INSTALL_TIMER, phaseLine, quantile } from './typing.mjs'

export const road = 8
export const title = 'the floor: the same key presses and scroll on bare pages in the same web view'

/** The editor's figure -> the floor's figure it is divided by. */
export const floorOf = {
  'key p150 median ms': 'floor key median ms',
  'key p150 p95 ms': 'floor key p95 ms',
  'key 1-page median ms': 'floor key median ms',
  'scroll median frame ms': 'floor scroll median frame ms',
  'scroll ms': 'floor scroll ms',
}

const LAYER = 'document.getElementById("bench-floor")'

// In the page: the bare layer over the shown document area, the sheets where its pages are.
const BUILD_LAYER = `
  const shown = ${SHOWN_SCROLLER}
  const r = shown.getBoundingClientRect()
  const layer = document.createElement('div')
  layer.id = 'bench-floor'
  layer.style.cssText = 'position:fixed;z-index:100000;overflow:auto;background:#e8e8e8;left:' + r.left + 'px;top:' + r.top + 'px;width:' + r.width + 'px;height:' + r.height + 'px'
  const content = document.createElement('div')
  content.style.cssText = 'position:relative;height:' + shown.scrollHeight + 'px;width:' + shown.scrollWidth + 'px'
  const area = shown.querySelector('.paper').offsetParent
  const top = area.getBoundingClientRect().top - shown.getBoundingClientRect().top + shown.scrollTop
  for (const paper of shown.querySelectorAll('.paper')) {
    const sheet = document.createElement('div')
    sheet.className = 'paper'
    sheet.style.cssText = paper.getAttribute('style') + ';position:absolute;background:#fff;box-shadow:0 1px 6px rgb(0 0 0 / 18%);margin-top:' + top + 'px'
    content.appendChild(sheet)
  }
  layer.appendChild(content)
  document.body.appendChild(layer)
  return shown.querySelectorAll('.paper').length
`

// In the page: the first sheet gets its raster and an editable line; each key repaints the raster.
const EDITABLE_SHEET = `
  const sheet = ${LAYER}.querySelector('.paper')
  const canvas = document.createElement('canvas')
  canvas.width = Math.round(sheet.offsetWidth * 2)
  canvas.height = Math.round(sheet.offsetHeight * 2)
  canvas.style.cssText = 'display:block;width:100%;height:100%'
  sheet.appendChild(canvas)
  const c = canvas.getContext('2d')
  const edit = document.createElement('div')
  edit.contentEditable = 'true'
  edit.style.cssText = 'position:absolute;left:80px;top:80px;width:500px;font:14px sans-serif;outline:none'
  edit.textContent = '技术要求：'
  sheet.appendChild(edit)
  const paint = () => {
    c.setTransform(2, 0, 0, 2, 0, 0)
    c.fillStyle = '#fff'
    c.fillRect(0, 0, sheet.offsetWidth, sheet.offsetHeight)
    c.fillStyle = '#000'
    c.font = '14px sans-serif'
    c.fillText(edit.textContent, 80, 140)
  }
  paint()
  edit.addEventListener('input', paint)
  edit.focus()
  const range = document.createRange()
  range.selectNodeContents(edit)
  range.collapse(false)
  const selection = getSelection()
  selection.removeAllRanges()
  selection.addRange(range)
  return document.activeElement === edit
`

export async function measure(session, opts) {
  const { js, driver } = session
  const sheets = await js(BUILD_LAYER)
  try {
    await session.sleep(500)
    await js(`${AFTER_NEXT_FRAME}.then(() => null)`)
    const scroll = await js(scrollScript(LAYER), opts.scrollStep)
    await js(`${LAYER}.scrollTop = 0`)
    if (!(await js(EDITABLE_SHEET))) throw new Error('the floor\'s editable line took no focus')
    await session.sleep(300)
    await js(INSTALL_TIMER)
    for (let i = 0; i < opts.keys; i++) {
      await driver.actions().sendKeys('abcdefghij'[i % 10]).perform()
      await driver.wait(() => js('return window.__benchKeys.samples.length > arguments[0]', i), 10000, `floor key ${i + 1} was not painted`)
    }
    const samples = await js('window.__benchKeys.stop(); return window.__benchKeys.samples')
    opts.log?.(`floor key, median phases (ms): ${phaseLine(await js('return window.__benchKeys.phases'))}`)
    return {
      figures: {
        'floor key median ms': quantile(samples, 0.5),
        'floor key p95 ms': quantile(samples, 0.95),
        'floor scroll frames over 50 ms': scroll.over,
        'floor scroll frames over 50 ms after the first 10': scroll.overAfterTen,
        'floor scroll median frame ms': scroll.median,
        'floor scroll longest frame ms': scroll.longest,
        'floor scroll frames': scroll.frames,
        'floor scroll ms': scroll.ms,
        'floor sheets': sheets,
        // Whether the web view has idle callbacks (the pages ahead are painted in them, else after a pause).
        'web view has requestIdleCallback': (await js('return typeof requestIdleCallback === "function"')) ? 1 : 0,
      },
    }
  } finally {
    await js(`${LAYER}?.remove()`)
  }
}
