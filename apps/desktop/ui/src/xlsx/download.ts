// Files the UI makes for the user. Inside the desktop host a download link goes nowhere (the
// web view may not leave the app's page), so there the host asks where to save and writes the
// bytes itself; elsewhere the browser's own download takes the file.
import { invoke, isDesktopHost } from '../host'

const RELEASE_DELAY_MS = 1000

/**
 * Offers bytes to the user as a file. Gives the path the host wrote, the file name handed to the
 * browser's download, or null when the user cancelled the host's save dialog. A failed write rejects
 * with the host's sentence.
 */
export async function saveDownload(bytes: Uint8Array, fileName: string, mediaType: string): Promise<string | null> {
  if (isDesktopHost()) {
    const path = await invoke<string | null>('save_download', { fileName, data: bytes })
    return typeof path === 'string' && path !== '' ? path : null
  }
  const blob = new Blob([bytes as BlobPart], { type: mediaType })
  const url = URL.createObjectURL(blob)
  const link = document.createElement('a')
  link.href = url
  link.download = fileName
  link.style.display = 'none'
  document.body.appendChild(link)
  try {
    link.click()
  } finally {
    link.remove()
    setTimeout(() => URL.revokeObjectURL(url), RELEASE_DELAY_MS)
  }
  return fileName
}
