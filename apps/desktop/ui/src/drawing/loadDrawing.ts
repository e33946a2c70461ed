// The drawing loader: asset key to parsed drawing, converting DWG through the host, with a small cache.
import { invoke } from '../host'
import { messageOf } from '../files/hostInvoke'
import { loadAssetBlob } from '../editor/serviceAdapter'
import { recordStep, recordingTimes } from '../shell/automationTimes'
import { watchLife } from '../shell/lifeProbe'
import { decodeDrawingText, isDwgBytes, isDxfText } from './drawingText'
import { parseDxf } from './parseDxf'
import type { ParsedDrawing } from './types'

export const NO_KEY = '缺少图纸标识'
export const READ_FAILED = '读取本机图纸失败'
export const UNSUPPORTED_FILE = '离线版只支持 DWG / DXF 图纸，EXB / CXP 请先在网页版转换。'
export const EMPTY_DRAWING = '图纸解析结果为空 / 不支持该内容'
export const CACHE_SIZE = 6

const SOLIDS = '三维实体、面域和曲面需要三维建模才能显示'
/** What a kind the reader leaves out is called, and why it is not drawn. */
const LEFT_OUT: [RegExp, string, string][] = [
  [/^(3DSOLID|BODY)$/, '三维实体', SOLIDS],
  [/^REGION$/, '面域', SOLIDS],
  [/SURFACE$/, '曲面', SOLIDS],
  [/UNDERLAY$/, '未裁剪的参考底图', '其大小在所引用的文件中，图纸里没有'],
  [/^ACAD_PROXY_ENTITY$/, '代理对象', '其图形只有创建它的程序能还原'],
  [/^SHAPE$/, '形', '形的图形在形文件中，图纸里没有'],
  [/^(LIGHT|SUN)$/, '光源', '光源不是图形'],
  [/^VIEWPORT$/, '视口', '视口不是图形'],
]

/** Why a drawing shows nothing: what it holds and why that is not drawn, or that it holds nothing. */
export function nothingDrawnMessage(leftOut: readonly string[]): string {
  if (leftOut.length === 0) return EMPTY_DRAWING
  const names: string[] = []
  const reasons: string[] = []
  for (const kind of leftOut) {
    const known = LEFT_OUT.find(([pattern]) => pattern.test(kind))
    const name = known?.[1] ?? kind
    if (!names.includes(name)) names.push(name)
    if (known && !reasons.includes(known[2])) reasons.push(known[2])
  }
  return `图纸中只有${names.join('、')}，编辑器不绘制这些内容${reasons.length ? `（${reasons.join('；')}）` : ''}`
}

export interface DrawingSources {
  /** The asset's bytes, or null when there are none. */
  readAsset: (md5: string) => Promise<Uint8Array | null>
  /** DWG bytes to DXF bytes; rejects with the host's sentence. */
  convertDwg: (bytes: Uint8Array) => Promise<Uint8Array>
}

export type DrawingLoader = (md5: string) => Promise<ParsedDrawing>

/** A loader over the given sources with its own first-in, first-out cache. */
export function createDrawingLoader(sources: DrawingSources): DrawingLoader {
  const cache = new Map<string, ParsedDrawing>()
  return async (md5) => {
    const cached = cache.get(md5)
    if (cached) return cached
    if (!md5) throw new Error(NO_KEY)
    const bytes = await sources.readAsset(md5)
    if (!bytes || bytes.length === 0) throw new Error(READ_FAILED)
    // A DWG opens with its version letters, so its bytes are never DXF text: they go to the host
    // without being decoded as text first.
    let dxf = bytes
    if (isDwgBytes(bytes)) {
      try {
        dxf = await sources.convertDwg(bytes)
      } catch (error) {
        throw new Error(messageOf(error))
      }
    }
    const text = timed('drawing:decode', dxf.length, () => decodeDrawingText(dxf))
    if (dxf === bytes && !isDxfText(text)) throw new Error(UNSUPPORTED_FILE)
    const drawing = timed('drawing:parse', text.length, () => parseDxf(text))
    if (drawing.entities.length === 0) throw new Error(nothingDrawnMessage(drawing.leftOut ?? []))
    if (cache.size >= CACHE_SIZE) cache.delete(cache.keys().next().value as string)
    cache.set(md5, drawing)
    watchLife('parsed drawing', drawing)
    return drawing
  }
}

/** `step()`, its time recorded (under automation) with the size it works on. */
function timed<T>(name: string, size: number, step: () => T): T {
  if (!recordingTimes()) return step()
  const start = performance.now()
  const result = step()
  recordStep(name, start, performance.now(), { size })
  return result
}

const hostBytes = (value: unknown): Uint8Array => {
  if (value instanceof Uint8Array) return value
  if (Array.isArray(value)) return Uint8Array.from(value as number[])
  return new Uint8Array(0)
}

/** The window's loader: assets through the editor services, DWG conversion through the host. */
export const loadDrawing: DrawingLoader = createDrawingLoader({
  async readAsset(md5) {
    const blob = await loadAssetBlob(md5)
    return blob ? new Uint8Array(await blob.arrayBuffer()) : null
  },
  async convertDwg(bytes) {
    return hostBytes(await invoke('dwg_to_dxf', { data: bytes }))
  },
})
