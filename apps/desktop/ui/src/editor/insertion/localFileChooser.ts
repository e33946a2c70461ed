// Picks one file on this computer: through the environment's own chooser when it has one (the
// desktop host's native dialog), else through a hidden file input of the page.
import { editorServices, type LocalFileRequest } from '../serviceAdapter'

/** The chosen file, or null when the user cancelled. */
export async function chooseLocalFile(request: LocalFileRequest): Promise<File | null> {
  const own = editorServices().chooseLocalFile
  if (typeof own === 'function') return (await own(request)) ?? null
  return hiddenInputFile(request.accept)
}

function hiddenInputFile(accept: string): Promise<File | null> {
  if (typeof document === 'undefined') return Promise.resolve(null)
  return new Promise((resolve) => {
    const input = document.createElement('input')
    input.type = 'file'
    input.accept = accept
    input.style.display = 'none'
    let settled = false
    const finish = (file: File | null) => {
      if (settled) return
      settled = true
      // A fresh input each time: choosing the same file again is seen as a choice.
      input.remove()
      resolve(file)
    }
    input.addEventListener('change', () => finish(input.files?.[0] ?? null))
    input.addEventListener('cancel', () => finish(null))
    document.body.appendChild(input)
    input.click()
  })
}
