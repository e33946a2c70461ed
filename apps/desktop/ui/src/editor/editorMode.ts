/** Template design mode: the editor was given a template path. */
export function isTemplateMode(templatePath: string | null | undefined): boolean {
  return typeof templatePath === 'string' && templatePath !== ''
}

/**
 * The template's name: the last segment of its path after "/" or "\", without
 * a final ".tv" or ".tvx" in any case.
 */
export function templateNameOf(templatePath: string | null | undefined): string {
  const path = typeof templatePath === 'string' ? templatePath : ''
  const last = path.slice(Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\')) + 1)
  return last.replace(/\.tvx?$/i, '')
}

/** A template describing one section type: its type is neither empty nor "全文". */
export function isTypedTemplate(isTemplate: boolean, templateType: unknown): boolean {
  if (!isTemplate || typeof templateType !== 'string') return false
  const type = templateType.trim()
  return type !== '' && type !== '全文'
}
