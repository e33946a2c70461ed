// Road 3: the large document scrolled from page 1 to its last page, a fixed distance each frame
// (a quick wheel scroll); the page's frame intervals are timed and those over 50 ms counted.
export const road = 3
export const title = 'scrolling from page 1 to the last page'
export const targets = { 'scroll frames over 50 ms': 0 }

export async function measure(session, opts) {
  const { js } = session
  await js('const s = [...document.querySelectorAll(".canvas-scroller")].find((e) => e.offsetParent !== null); s.scrollTop = 0')
  await session.paintsSettled({ quiet: 500 })
  const result = await js(`
    const step = arguments[0]
    const scroller = [...document.querySelectorAll('.canvas-scroller')].find((e) => e.offsetParent !== null)
    const papers = [...scroller.querySelectorAll('.paper')]
    const lastTop = papers[papers.length - 1].offsetTop
    return new Promise((resolve) => {
      const frames = []
      let prev = null
      const started = performance.now()
      const tick = (ts) => {
        if (prev !== null) frames.push(ts - prev)
        prev = ts
        if (scroller.scrollTop >= Math.min(lastTop, scroller.scrollHeight - scroller.clientHeight) - 1) {
          resolve({ ms: performance.now() - started, frames: frames.length, over: frames.filter((f) => f > 50).length, longest: Math.max(0, ...frames) })
          return
        }
        scroller.scrollTop += step
        requestAnimationFrame(tick)
      }
      requestAnimationFrame(tick)
    })`, opts.scrollStep)
  await session.paintsSettled({ quiet: 500 })
  return {
    figures: {
      'scroll frames over 50 ms': result.over,
      'scroll longest frame ms': result.longest,
      'scroll frames': result.frames,
      'scroll ms': result.ms,
    },
  }
}
