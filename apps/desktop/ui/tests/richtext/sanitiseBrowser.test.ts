// The sanitiser against a real browser's HTML parser: the output of each
// hostile entry is put into the live page, where no script may run and no
// element may load anything. happy-dom parses differently from the web view
// in exactly the corners that mutation attacks use, so this runs in Chromium.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { existsSync, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { fileURLToPath } from 'node:url'
import { build } from 'esbuild'
import { chromium, type BrowserContext, type Page } from 'playwright-core'
import { HOSTILE_HTML } from './hostileHtml'

const CHROMIUM = '/usr/bin/chromium'
const haveBrowser = existsSync(CHROMIUM)
if (!haveBrowser) console.warn(`skipping browser checks of the sanitiser: ${CHROMIUM} is not installed`)

const src = fileURLToPath(new URL('../../src', import.meta.url))

let context: BrowserContext | undefined
let page: Page
let profile = ''

declare global {
  interface Window {
    TV: typeof import('../../src/richtext') & Pick<typeof import('../../src/fields'), 'formFieldHtml' | 'newFormField'>
    __ran: string[]
  }
}

describe.skipIf(!haveBrowser)('sanitiser in Chromium', () => {
  beforeAll(async () => {
    const bundle = await build({
      stdin: {
        contents: "export * from './richtext'\nexport { formFieldHtml, newFormField } from './fields'\n",
        resolveDir: src,
        loader: 'ts',
      },
      bundle: true,
      format: 'iife',
      globalName: 'TV',
      write: false,
      define: { 'process.env.NODE_ENV': '"production"', __VUE_OPTIONS_API__: 'false', __VUE_PROD_DEVTOOLS__: 'false', __VUE_PROD_HYDRATION_MISMATCH_DETAILS__: 'false' },
      logLevel: 'silent',
    })
    profile = mkdtempSync(join(tmpdir(), 'tv-sanitise-'))
    context = await chromium.launchPersistentContext(profile, {
      executablePath: CHROMIUM,
      headless: true,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    })
    page = context.pages()[0] ?? (await context.newPage())
    page.on('dialog', (dialog) => void dialog.dismiss())
    // Nothing may leave the page; a request would mean markup loaded something.
    await page.route('**/*', (route) => route.abort())
    await page.setContent('<!doctype html><html><head><meta charset="utf-8"></head><body></body></html>')
    await page.addScriptTag({ content: bundle.outputFiles[0].text })
    await page.evaluate(() => {
      window.__ran = []
      window.alert = (message?: unknown) => void window.__ran.push(String(message))
    })
  }, 60_000)

  afterAll(async () => {
    await context?.close()
    if (profile) rmSync(profile, { recursive: true, force: true })
  })

  /** Puts markup into the live page and reports what ran and what is there. */
  async function mount(html: string, settleMs = 50) {
    return page.evaluate(async ([markup, wait]) => {
      window.__ran = []
      const host = document.createElement('div')
      document.body.append(host)
      host.innerHTML = markup
      await new Promise((resolve) => setTimeout(resolve, wait))
      const elements = Array.from(host.querySelectorAll('*'))
      const found = {
        ran: window.__ran.slice(),
        tags: elements.map((el) => el.localName.toLowerCase()),
        attributes: elements.flatMap((el) => Array.from(el.attributes, (a) => `${a.name}=${a.value}`)),
      }
      host.remove()
      return found
    }, [html, settleMs] as const)
  }

  it('the harness notices a payload that runs', async () => {
    // A generous wait: on a busy machine the failed load may take a while to report.
    expect((await mount('<img src="x" onerror="alert(1)">', 2000)).ran).toEqual(['1'])
  })

  it.each(HOSTILE_HTML)('%s comes out inert', async (_name, html) => {
    const clean = await page.evaluate((h) => window.TV.sanitiseRichHtml(h), html)
    const again = await page.evaluate((h) => window.TV.sanitiseRichHtml(h), clean)
    expect(again).toBe(clean)
    const found = await mount(clean)
    expect(found.ran).toEqual([])
    for (const tag of found.tags) expect(['span', 'b', 'strong', 'i', 'em', 'u', 's', 'strike', 'del', 'font', 'br', 'div', 'p', 'svg', 'rect', 'circle', 'polyline']).toContain(tag)
    for (const attribute of found.attributes) {
      expect(attribute).not.toMatch(/^(on|href|src|xlink:href|action|formaction|srcdoc|id=|name=)/i)
      expect(attribute).not.toMatch(/javascript:|url\s*\(|expression\s*\(|\\/i)
    }
  })

  it('keeps styled form fields and runs as written', async () => {
    const results = await page.evaluate(() => {
      const { formFieldHtml, newFormField, runsToHtml, sanitiseRichHtml } = window.TV
      const samples = [
        formFieldHtml({ ...newFormField('radio'), value: '是', shade: 'diag', border: 'round' }),
        formFieldHtml({ ...newFormField('select'), bg: '#eef' }),
        runsToHtml([{ text: '粗体', bold: true, color: 'rgb(200, 0, 0)', fontFamily: 'Microsoft YaHei', letterSpacing: 0.3 }]),
      ]
      return samples.map((html) => [html, sanitiseRichHtml(html)])
    })
    for (const [html, clean] of results) expect(clean).toBe(html)
  })

  it.each([
    ['paragraphs', '<p>a</p><p>b</p>', 'a\nb'],
    ['editor lines with an empty one', 'a<div><br></div><div>b</div>', 'a\n\nb'],
    ['bold ended by a normal weight', '<b>粗<span style="font-weight:normal">细</span></b>', '粗细'],
  ])('reads %s as the unit tests do', async (_name, html, text) => {
    const runs = await page.evaluate((h) => window.TV.parseRichRuns(h), html)
    expect(runs.map((r) => r.text).join('')).toBe(text)
  })

  it('cleans a word-processor list and marks a tolerance as the unit tests do', async () => {
    const [pasted, marked] = await page.evaluate(() => [
      window.TV.richPlainText(window.TV.cleanPastedHtml('<html><head><style>p{}</style></head><body><p class=MsoNormal><b>工序</b></p>\r\n<ul><li>去毛刺</li><li>清洗</li></ul></body></html>')),
      window.TV.markNotations('Φ\\20[-0.1,+0.2]'),
    ])
    expect(pasted).toBe('工序\n去毛刺\n清洗')
    expect(marked).toContain('<span class="quon-tol-up"><span class="quon-tol-sign">+</span>0.2</span>')
  })
})
