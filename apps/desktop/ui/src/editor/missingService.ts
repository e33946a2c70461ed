import type { NoticeKind } from './notify'

/**
 * What the editor says when its environment lacks a service. Each sentence
 * begins "当前环境不支持" and the operation that hits it changes nothing.
 */
export const MISSING_SERVICE = {
  uploadDrawing: { kind: 'error', text: '当前环境不支持上传图纸' },
  uploadImage: { kind: 'error', text: '当前环境不支持上传图片' },
  loadDoc: { kind: 'error', text: '当前环境不支持读取文档' },
  readTemplate: { kind: 'error', text: '当前环境不支持读取模板' },
  saveDoc: { kind: 'error', text: '当前环境不支持保存文档' },
  saveTemplate: { kind: 'error', text: '当前环境不支持保存模板' },
  docFolders: { kind: 'info', text: '当前环境不支持另存为。' },
  templateFolders: { kind: 'info', text: '当前环境不支持另存为模板。' },
  createDoc: { kind: 'error', text: '当前环境不支持另存为' },
  createTemplate: { kind: 'error', text: '当前环境不支持另存为模板' },
  shared: { kind: 'info', text: '当前环境不支持共享数据集。' },
  archive: { kind: 'info', text: '当前环境不支持归档到零件工艺。' },
  print: { kind: 'error', text: '当前环境不支持打印' },
  exportPackage: { kind: 'error', text: '当前环境不支持导出' },
} as const satisfies Record<string, { kind: NoticeKind; text: string }>

export type MissingServiceKey = keyof typeof MISSING_SERVICE

/** Thrown when a needed service is absent; its message is the sentence to show. */
export class MissingServiceError extends Error {
  readonly kind: NoticeKind

  constructor(readonly service: MissingServiceKey) {
    super(MISSING_SERVICE[service].text)
    this.name = 'MissingServiceError'
    this.kind = MISSING_SERVICE[service].kind
  }
}

/** Returns the function or throws the sentence for its absence. */
export function requireService<F>(fn: F | undefined | null, missing: MissingServiceKey): F {
  if (typeof fn !== 'function') throw new MissingServiceError(missing)
  return fn
}

const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value.trim() !== ''

function bodyMessage(body: unknown): string | null {
  if (nonEmpty(body)) {
    const trimmed = body.trim()
    if (trimmed.startsWith('{')) {
      try {
        const parsed: unknown = JSON.parse(trimmed)
        const inner = bodyMessage(parsed)
        if (inner) return inner
      } catch {
        // Not JSON: the text body itself is the message.
      }
    }
    return body
  }
  if (body && typeof body === 'object') {
    const message = (body as { message?: unknown }).message
    if (nonEmpty(message)) return message
  }
  return null
}

/**
 * The text shown for a failed service call: the message of a JSON body or the
 * text body of an error response, else the error's own message, else the
 * operation's fixed sentence (such as "保存失败").
 */
export function serviceErrorMessage(error: unknown, fallback: string): string {
  if (nonEmpty(error)) return error
  if (error && typeof error === 'object') {
    const e = error as { response?: { data?: unknown; body?: unknown }; body?: unknown; data?: unknown; message?: unknown }
    const fromBody = bodyMessage(e.response?.data) ?? bodyMessage(e.response?.body) ?? bodyMessage(e.body) ?? bodyMessage(e.data)
    if (fromBody) return fromBody
    if (nonEmpty(e.message)) return e.message
  }
  return fallback
}
