// Renders every shape preset as the Insert tab's gallery draws it, in headless Chromium, saves a
// screenshot under the build folder and checks that every cell has drawn pixels.
import { test } from 'node:test'
import assert from 'node:assert/strict'
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'esbuild'
import { chromium } from 'playwright-core'

const uiDir = resolve(dirname(fileURLToPath(import.meta.url)), '..')
const repoDir = resolve(uiDir, '../../..')
const buildDir = process.env.TARNVALE_BUILD || join(repoDir, 'build')
const CHROMIUM = '/usr/bin/chromium'

// The page script: one section per category, one cell per preset, each an SVG icon of a 32 by 24
// box with the gallery's margins, stroke and fill, shown three times larger.
const pageScript = `
import { SHAPE_CATEGORIES, isLineLike, shapeOutline, shapeLabel } from './src/shapes/index.ts'

const SVG = 'http://www.w3.org/2000/svg'
const root = document.getElementById('gallery')
for (const category of SHAPE_CATEGORIES) {
  const heading = document.createElement('h2')
  heading.textContent = category.title
  root.appendChild(heading)
  const grid = document.createElement('div')
  grid.className = 'grid'
  for (const { name } of category.presets) {
    const cell = document.createElement('figure')
    cell.className = 'cell'
    cell.dataset.name = name
    const svg = document.createElementNS(SVG, 'svg')
    svg.setAttribute('xmlns', SVG)
    svg.setAttribute('viewBox', '0 0 32 24')
    svg.setAttribute('width', '96')
    svg.setAttribute('height', '72')
    const path = document.createElementNS(SVG, 'path')
    path.setAttribute('d', shapeOutline(name, 32, 24, undefined, false, true))
    path.setAttribute('stroke', '#3764ff')
    path.setAttribute('stroke-width', '1.35')
    path.setAttribute('stroke-linecap', 'round')
    path.setAttribute('stroke-linejoin', 'round')
    path.setAttribute('fill', isLineLike(name) ? 'none' : '#eaf1ff')
    svg.appendChild(path)
    const caption = document.createElement('figcaption')
    caption.textContent = name
    cell.title = shapeLabel(name)
    cell.append(svg, caption)
    grid.appendChild(cell)
  }
  root.appendChild(grid)
}

// Rasterises each cell's SVG on its own and counts the pixels it paints.
window.paintedPixels = async () => {
  const results = []
  for (const cell of document.querySelectorAll('.cell')) {
    const svg = cell.querySelector('svg')
    const path = svg.querySelector('path')
    const url = URL.createObjectURL(new Blob([new XMLSerializer().serializeToString(svg)], { type: 'image/svg+xml' }))
    const image = new Image()
    image.src = url
    await image.decode()
    const canvas = document.createElement('canvas')
    canvas.width = 96
    canvas.height = 72
    const context = canvas.getContext('2d')
    context.drawImage(image, 0, 0)
    URL.revokeObjectURL(url)
    const pixels = context.getImageData(0, 0, 96, 72).data
    let painted = 0
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 0) painted++
    const box = path.getBBox()
    results.push({ name: cell.dataset.name, painted, length: path.getTotalLength(), width: box.width, height: box.height })
  }
  return results
}
`

const pageHtml = (script) => `<!doctype html>
<html><head><meta charset="utf-8"><style>
  body { margin: 16px; font: 12px sans-serif; background: #fff; width: 1320px; }
  h2 { font-size: 14px; margin: 12px 0 4px; border-bottom: 1px solid #ccc; }
  .grid { display: grid; grid-template-columns: repeat(12, 104px); gap: 4px; }
  .cell { margin: 0; padding: 2px; border: 1px solid #eee; text-align: center; }
  .cell svg { display: block; margin: 0 auto; }
  figcaption { font-size: 9px; color: #555; overflow: hidden; white-space: nowrap; }
</style></head><body><div id="gallery"></div><script>${script}</script></body></html>`

async function bundlePage() {
  const result = await build({
    stdin: { contents: pageScript, resolveDir: uiDir, loader: 'ts' },
    bundle: true,
    write: false,
    format: 'iife',
    target: 'es2022',
    logLevel: 'silent',
  })
  return result.outputFiles[0].text.replaceAll('</script', '<\\/script')
}

const skip = existsSync(CHROMIUM) ? false : `Debian's chromium is not installed at ${CHROMIUM}`

test('the shape gallery draws every preset in Chromium', { skip }, async () => {
  const script = await bundlePage()
  const profile = mkdtempSync(join(tmpdir(), 'tarnvale-gallery-'))
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: [
      '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
    ],
    viewport: { width: 1360, height: 900 },
  })
  try {
    const page = context.pages()[0] ?? (await context.newPage())
    const errors = []
    page.on('pageerror', (error) => errors.push(String(error)))
    await page.setContent(pageHtml(script), { waitUntil: 'load' })
    assert.deepEqual(errors, [])

    const categories = await page.locator('h2').count()
    assert.equal(categories, 9)
    assert.equal(await page.locator('.cell').count(), 162)

    mkdirSync(buildDir, { recursive: true })
    const screenshot = join(buildDir, 'shapes-gallery.png')
    await page.screenshot({ path: screenshot, fullPage: true })

    const cells = await page.evaluate(() => window.paintedPixels())
    assert.equal(cells.length, 162)
    const blank = cells.filter((cell) => cell.painted < 20).map((cell) => `${cell.name} (${cell.painted} px)`)
    assert.deepEqual(blank, [], `cells without drawing: ${blank.join(', ')}`)
    // The browser's own SVG parser must read the whole outline: a path cut short at a bad
    // token would still paint, but lose its length or extent.
    const collapsed = cells.filter((cell) => !(cell.length > 10 && cell.width > 2 && cell.height > 2)).map((cell) => cell.name)
    assert.deepEqual(collapsed, [], `outlines the browser could not read in full: ${collapsed.join(', ')}`)
    console.log(`gallery screenshot: ${screenshot}`)
  } finally {
    await context.close()
    rmSync(profile, { recursive: true, force: true })
  }
})
