// The reader on the corpus's reference DXFs against an independent reading by ezdxf.
import { spawnSync } from 'node:child_process'
import fs from 'node:fs'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { beforeAll, describe, expect, it } from 'vitest'
import { arcRulePoints } from '../../src/drawing/arcs'
import { decodeDrawingText } from '../../src/drawing/drawingText'
import { parseDxf } from '../../src/drawing/parseDxf'
import type { Primitive } from '../../src/drawing/types'
import { corpusDir, corpusEntries, referenceDxfs } from './corpus'

const here = path.dirname(fileURLToPath(import.meta.url))
const CONVERTED = ['LINE', 'LWPOLYLINE', 'POLYLINE', 'CIRCLE', 'ARC', 'ELLIPSE', 'SPLINE', 'POINT', 'TEXT', 'MTEXT', 'SOLID', '3DFACE', 'INSERT', 'DIMENSION', 'HATCH']
const BOX_TYPES = new Set(['LINE', 'ARC', 'CIRCLE', 'LWPOLYLINE'])

interface Reading {
  counts: Record<string, number>
  box: [number, number, number, number] | null
}

function ezdxfReading(files: string[]): Record<string, Reading> {
  const result = spawnSync('/usr/bin/python3', [path.join(here, 'ezdxfReading.py')], {
    input: JSON.stringify({ files, types: CONVERTED }),
    encoding: 'utf8',
    maxBuffer: 64 << 20,
  })
  if (result.status !== 0) throw new Error(`ezdxf reading failed: ${result.stderr}`)
  return JSON.parse(result.stdout)
}

function ourReading(file: string): Reading & { drawn: number } {
  const counts: Record<string, number> = {}
  let box: Reading['box'] = null
  const grow = (primitives: readonly Primitive[]) => {
    for (const p of primitives) {
      if (p.type !== 'polyline' && p.type !== 'arc') continue
      for (const q of p.type === 'arc' ? arcRulePoints(p) : p.points) {
        if (!box) box = [q.x, q.y, q.x, q.y]
        else box = [Math.min(box[0], q.x), Math.min(box[1], q.y), Math.max(box[2], q.x), Math.max(box[3], q.y)]
      }
    }
  }
  const drawing = parseDxf(decodeDrawingText(new Uint8Array(fs.readFileSync(file))), {
    onEntity(type, depth, primitives) {
      if (depth === 0 && CONVERTED.includes(type)) counts[type] = (counts[type] ?? 0) + 1
      if (BOX_TYPES.has(type)) grow(primitives)
    },
  })
  return { counts, box, drawn: drawing.entities.length }
}

const files = referenceDxfs()

describe.skipIf(!corpusDir)('reader on the reference DXFs (corpus present)', () => {
  let expected: Record<string, Reading> = {}
  beforeAll(() => {
    expected = files.length > 0 ? ezdxfReading(files) : {}
  })

  it.each(files.map((f) => [path.relative(corpusDir ?? '', f), f]))('%s: counts per type and the line work box match ezdxf', (_, file) => {
    const theirs = expected[file]
    const ours = ourReading(file)
    expect(ours.counts).toEqual(theirs.counts)
    // Drawings with only types the reader does not draw (underlays, helices) may yield nothing.
    if (Object.keys(theirs.counts).length > 0) expect(ours.drawn).toBeGreaterThan(0)
    if (!theirs.box) {
      expect(ours.box).toBeNull()
      return
    }
    expect(ours.box).not.toBeNull()
    const [x0, y0, x1, y1] = theirs.box
    const tolerance = 0.01 * Math.max(x1 - x0, y1 - y0, 1e-9)
    ours.box!.forEach((value, i) => expect(Math.abs(value - theirs.box![i])).toBeLessThanOrEqual(tolerance))
  })

  it('decodes every reference DXF by its code page without replacement characters', () => {
    for (const file of files) {
      const drawing = parseDxf(decodeDrawingText(new Uint8Array(fs.readFileSync(file))))
      const written = drawing.entities.flatMap((p) => (p.type === 'text' ? [p.text] : [])).join('') + drawing.layers.map((l) => l.name).join('')
      expect(written, path.relative(corpusDir!, file)).not.toContain('\uFFFD')
    }
  })

  it('decodes the Chinese texts of the GBK drawing', () => {
    const gbk = corpusEntries().find((e) => e.codepage === 'ANSI_936')
    expect(gbk, 'the corpus lists a GBK drawing').toBeDefined()
    const source = path.join(corpusDir!, gbk!.referenceDxf || gbk!.file.replace(/\.dwg$/, '.src.dxf'))
    const bytes = new Uint8Array(fs.readFileSync(source))
    const drawing = parseDxf(decodeDrawingText(bytes))
    const texts = drawing.entities.filter((p) => p.type === 'text').map((p) => (p as { text: string }).text)
    const chinese = texts.filter((t) => /[\u4e00-\u9fff]/.test(t))
    expect(chinese.length).toBeGreaterThan(0)
    expect(texts.join('')).not.toContain('\uFFFD')
    // ezdxf reads the same texts from the same bytes.
    const script = `
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
out = []
for e in doc.modelspace():
    if e.dxftype() in ('TEXT', 'MTEXT'):
        out.append(e.plain_text() if e.dxftype() == 'MTEXT' else e.dxf.text)
json.dump(out, sys.stdout, ensure_ascii=False)
`
    const result = spawnSync('/usr/bin/python3', ['-c', script, source], { encoding: 'utf8' })
    expect(result.status, result.stderr).toBe(0)
    const theirs: string[] = JSON.parse(result.stdout).filter((t: string) => /[\u4e00-\u9fff]/.test(t))
    for (const text of theirs) expect(texts.some((t) => t.replace(/\n/g, '') === text.replace(/\n/g, '') || t.includes(text))).toBe(true)
  })
})

describe.skipIf(!!corpusDir)('reader on the reference DXFs (no corpus)', () => {
  it.skip('the corpus is absent: set TARNVALE_CORPUS to run the reference comparisons', () => {})
})
