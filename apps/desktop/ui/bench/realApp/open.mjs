// Road 1: the 200-page document opened from the start page's "打开" through the file dialog,
// timed in the page from the click to the end of the canvases' last paint once they have been
// quiet for a second (drawing previews that arrive later paint again and count).
export const road = 1
export const title = 'open the large document from disk until every visible page is painted'
export const targets = { 'open ms': 1000 }

/** The file dialog answers this road takes in one round, in order. */
export const dialogAnswers = (folder, opts) => [opts.documents.large]

export async function measure(session) {
  const { js, waitFor } = session
  await waitFor('return document.querySelector("[data-action=\\"openDoc\\"]")')
  const before = await session.lastDraw()
  const t0 = await js('const t = performance.now(); document.querySelector("[data-action=\\"openDoc\\"]").click(); return t')
  await waitFor(`return window.__tarnvaleAutomation.lastDraw().count > ${before.count} && document.querySelectorAll('.document-pane .paper').length > 0`, 60000)
  const last = await session.paintsSettled()
  const pages = await js('return document.querySelectorAll(".document-pane .paper").length')
  return { figures: { 'open ms': last.at - t0, 'pages shown': pages } }
}
