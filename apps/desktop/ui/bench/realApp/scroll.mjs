// Road 3: the large document scrolled from page 1 to its last page, a fixed distance each frame
// (a quick wheel scroll); the page's frame intervals are timed and those over 50 ms counted, apart
// from those in which the canvases painted a page (from the automation hook's paint record), and
// the frames that painted a page while it was on screen (one coming into view not painted ahead).
export const road = 3
export const title = 'scrolling from page 1 to the last page'
export const targets = { 'scroll frames over 50 ms': 0 }

/**
 * In the page: scrolls the element `scroller` names (an expression) by `arguments[0]` px a frame
 * from its top until the top of its last `.paper` is reached, and gives the frame intervals'
 * figures. A frame counts as painting a page when the canvases' paint record moved in it.
 */
export const scrollScript = (scroller) => `
  const step = arguments[0]
  const scroller = ${scroller}
  const papers = [...scroller.querySelectorAll('.paper')]
  const lastTop = papers[papers.length - 1].offsetTop
  const draws = window.__tarnvaleAutomation.lastDraw
  return new Promise((resolve) => {
    const frames = []
    const painted = []
    const paintedOnScreen = []
    let prev = null
    let paints = draws().count
    let onScreen = draws().onScreen
    const started = performance.now()
    const tick = (ts) => {
      const draw = draws()
      if (prev !== null) {
        frames.push(ts - prev)
        painted.push(draw.count !== paints)
        paintedOnScreen.push(draw.onScreen !== onScreen)
      }
      paints = draw.count
      onScreen = draw.onScreen
      prev = ts
      if (scroller.scrollTop >= Math.min(lastTop, scroller.scrollHeight - scroller.clientHeight) - 1) {
        const over = frames.map((f, i) => (f > 50 ? i : -1)).filter((i) => i >= 0)
        resolve({
          ms: performance.now() - started,
          frames: frames.length,
          over: over.length,
          overAfterTen: over.filter((i) => i >= 10).length,
          overPainting: over.filter((i) => painted[i]).length,
          onScreen: paintedOnScreen.filter(Boolean).length,
          overOnScreen: over.filter((i) => paintedOnScreen[i]).length,
          longest: Math.max(0, ...frames),
          median: [...frames].sort((a, b) => a - b)[frames.length >> 1] ?? 0,
        })
        return
      }
      scroller.scrollTop += step
      requestAnimationFrame(tick)
    }
    requestAnimationFrame(tick)
  })`

export const SHOWN_SCROLLER = '[...document.querySelectorAll(".canvas-scroller")].find((e) => e.offsetParent !== null)'

export async function measure(session, opts) {
  const { js } = session
  await js(`${SHOWN_SCROLLER}.scrollTop = 0`)
  await session.paintsSettled({ quiet: 500 })
  const result = await js(scrollScript(SHOWN_SCROLLER), opts.scrollStep)
  await session.paintsSettled({ quiet: 500 })
  return {
    figures: {
      'scroll frames over 50 ms': result.over,
      'scroll frames over 50 ms after the first 10': result.overAfterTen,
      'scroll frames over 50 ms with a page painted': result.overPainting,
      'scroll frames painting a page on screen': result.onScreen,
      'scroll frames over 50 ms painting a page on screen': result.overOnScreen,
      'scroll median frame ms': result.median,
      'scroll longest frame ms': result.longest,
      'scroll frames': result.frames,
      'scroll ms': result.ms,
    },
  }
}
