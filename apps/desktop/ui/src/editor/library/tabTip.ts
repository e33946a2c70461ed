// The tooltip a web system shows on the tab of a template being designed: name, type, paper and
// description. In document mode the tip is cleared once.
import { watch, type Ref } from 'vue'
import { isPaperKey, PAPERS } from '../../model/papers'
import type { DocumentRecord } from '../../model/types'
import { isTypedTemplate } from '../editorMode'
import { editorServices } from '../serviceAdapter'

export function templateTabTip(doc: DocumentRecord, templateName: string): string {
  const first = doc.pages[0]
  const typed = isTypedTemplate(true, doc.templateType)
  const paperKey = (typed ? first?.paper : '') || doc.paper || 'A4L'
  const lines = [
    `名称：${doc.title || templateName || '（未命名）'}`,
    `类型：${doc.templateType || first?.templateType || '自定义'}`,
    `纸张：${isPaperKey(paperKey) ? PAPERS[paperKey].label : paperKey}`,
  ]
  if (doc.description) lines.push(`描述：${doc.description}`)
  return lines.join('\n')
}

function setTip(text: string) {
  const services = editorServices()
  const path = services.currentPath?.()
  if (!services.setTabTip || !path) return
  services.setTabTip(path, text)
}

/** Keeps the tab's tip in step with the document; the answer stops it. */
export function followTabTip(doc: Ref<DocumentRecord | null>, options: { isTemplate: boolean; embedded: boolean; templateName: string }) {
  if (!options.isTemplate) {
    setTip('')
    return () => {}
  }
  if (options.embedded) return () => {}
  return watch(
    () => (doc.value ? templateTabTip(doc.value, options.templateName) : null),
    (text) => {
      if (text !== null) setTip(text)
    },
    { immediate: true },
  )
}
