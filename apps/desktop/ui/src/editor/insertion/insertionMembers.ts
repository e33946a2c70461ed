// Drawings and pictures entering the document: where the file comes from, the dialogs that turn it
// into a drawing selection or an uploaded picture, the block that shows it, and the picture's crop
// and effects. The dialogs themselves are mounted by the editor; this module only asks for them.
import { computed, ref, watch, type ComputedRef, type Ref } from 'vue'
import type { BlockRecord, DocumentRecord, ImageEffect, ImageRecord } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { sectionMargins } from '../../model/geometry'
import { paperSize, sectionPaper } from '../../model/papers'
import { normaliseCrop } from '../../images/crop'
import { croppedImagePng } from '../../images/renderedImages'
import { browserPictureCodec, preparePicture, type PictureCodec, type PreparedPicture } from '../../images/imageFile'
import { notify } from '../notify'
import { getDialogRegistry } from '../registries'
import { editorServices, localDrawingFormats, type LocalFileRequest } from '../serviceAdapter'
import { serviceErrorMessage } from '../missingService'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock } from '../blocks/blockTree'
import { mayUnlock } from '../blocks/protection'
import { areaY } from '../blocks/sectionGeometry'
import {
  drawingAccept, drawingFileRefusal, drawingRecordOf, drawingSelection, effectStartsStep, heightForRatio,
  isImageFile, mergedEffect, newMediaBox, READ_DRAWING_FAILED, READ_PICTURE_FAILED, resetCropBox, usableRatio,
  type DrawingSelection,
} from './mediaPlacement'
import { chooseLocalFile } from './localFileChooser'

export const NO_DRAWING_PICKER = '当前环境不支持从工艺文件插入图纸，请改用本地图纸。'
export const NO_RANGE_DIALOG = '当前环境不支持框选图纸范围。'
export const NO_IMAGE_DIALOG = '当前环境不支持该图片选择方式。'
export const PASTED_IMAGE_NAME = '剪贴板图片'

export type InsertSource = 'local' | 'order' | string

export interface InsertionMembers {
  openDrawingPicker(source?: InsertSource): Promise<void>
  openDrawingInsert(source: InsertSource): Promise<void>
  openDrawingRange(): void
  openImagePicker(source?: InsertSource): Promise<void>
  openImageInsert(source: InsertSource): Promise<void>
  readonly cropImageId: Ref<string | null>
  readonly canCropImage: ComputedRef<boolean>
  startImageCrop(): void
  endImageCrop(): void
  resetImageCrop(): void
  deleteImageCrop(): Promise<void>
  patchImageEffect(patch: Partial<ImageEffect>): void
  clearDrawing(): void
}

/** The range dialog's inputs while it is open. */
export interface RangeRequest {
  md5: string
  name: string
  window: number[] | null
  style: string
  quality: number
}

/** The picture dialog's inputs while it is open. */
export interface ImageRequest {
  source: 'local' | 'order'
  initialFile: File | null
}

/** The dialogs an editor shows for insertion, and what they report back. */
export interface InsertionDialogs {
  readonly range: Ref<RangeRequest | null>
  readonly image: Ref<ImageRequest | null>
  readonly drawingPicker: Ref<boolean>
  rangeConfirmed(selection: Partial<DrawingSelection>): void
  imageInserted(picked: { md5: string; name?: string; ratio?: number }): void
  drawingPicked(selection: Partial<DrawingSelection>): void
  closed(which: 'range' | 'image' | 'drawing'): void
}

/** Picture operations the canvas and the clipboard report. */
export interface InsertionGestures {
  cropEnd(): void
  cropDelete(): Promise<void>
  /** A picture from the clipboard becomes an image block. */
  pasteImage(blob: Blob): Promise<void>
}

async function uploadOrThrow(blob: Blob, missing: string): Promise<string> {
  const upload = editorServices().uploadAsset
  if (typeof upload !== 'function') throw new Error(missing)
  const key = await upload(blob)
  if (typeof key !== 'string' || key === '') throw new Error('上传失败')
  return key
}


export function createInsertion(
  core: EditorCore,
  pictureCodec: PictureCodec = browserPictureCodec,
): { members: InsertionMembers; dialogs: InsertionDialogs; gestures: InsertionGestures } {
  let drawingMode: 'insert' | 'replace' = 'replace'
  let imageMode: 'insert' | 'replace' = 'replace'
  let pendingDrawing: { md5: string; name: string } | null = null
  let lastEffect: { id: string; time: number } | null = null
  const cropImageId = ref<string | null>(null)
  const range = ref<RangeRequest | null>(null)
  const image = ref<ImageRequest | null>(null)
  const drawingPicker = ref(false)

  const primaryBlock = () => {
    const id = core.primary.value?.id
    return id ? findBlock(core.doc.value, id) : null
  }
  const primaryOfKind = (kind: 'drawing' | 'image') => {
    const found = primaryBlock()
    return found && found.block.kind === kind ? found : null
  }

  // Any change of the primary block ends cropping.
  watch(() => core.primary.value?.id ?? null, (id) => {
    if (cropImageId.value && id !== cropImageId.value) cropImageId.value = null
  }, { flush: 'sync' })

  /** The section and page a new block goes to: the current page, or the edited header or footer. */
  function target(doc: DocumentRecord): { section: number; pageIndex: number } {
    const editing = core.areaEditing.value
    const page = editing ? null : core.currentPage.value
    const section = page?.section ?? editing?.section ?? core.activeSection.value
    const index = Math.min(Math.max(0, section), doc.pages.length - 1)
    return { section: index, pageIndex: page && page.section === index ? page.seq : 0 }
  }

  function addMediaBlock(kind: 'drawing' | 'image', ratio: number, content: Record<string, unknown>): void {
    const doc = core.doc.value
    if (!doc || doc.pages.length === 0) return
    const { section, pageIndex } = target(doc)
    const sec = doc.pages[section]
    const paper = paperSize(sectionPaper(doc, sec))
    const margins = sectionMargins(sec)
    const box = newMediaBox({ w: paper.width, h: paper.height }, margins, ratio, pageIndex)
    const area = core.areaEditing.value?.area ?? null
    const placed = area ? { ...box, x: 0, y: Math.round(areaY(area, margins, box.h) * 10) / 10, headerFooterArea: area } : box
    const block = createBlock(kind, {
      ...placed, locked: false, layout: 'float', text: '', fontSize: 10.5, align: 'left', valign: 'top', ...content,
    } as Partial<BlockRecord>)
    change(core, () => sec.blocks.push(block))
    core.activeSection.value = section
    selectBlocks(core, { section, id: block.id }, [])
  }

  function placeDrawing(selection: DrawingSelection): void {
    const found = drawingMode === 'replace' ? primaryOfKind('drawing') : null
    if (found) {
      const block = found.block
      change(core, () => {
        block.drawing = drawingRecordOf(selection)
        block.h = heightForRatio(block.w, usableRatio(selection.ratio))
      })
      return
    }
    addMediaBlock('drawing', usableRatio(selection.ratio), { drawing: drawingRecordOf(selection) })
  }

  function placeImage(picked: { md5: string; name: string; ratio: number }): void {
    const ratio = usableRatio(picked.ratio)
    const found = imageMode === 'replace' ? primaryOfKind('image') : null
    const record: ImageRecord = { md5: picked.md5, name: picked.name, crop: null }
    if (found) {
      const block = found.block
      change(core, () => {
        block.image = record
        block.h = heightForRatio(block.w, ratio)
      })
      return
    }
    addMediaBlock('image', ratio, { image: record })
  }

  function openRange(request: RangeRequest): void {
    if (!getDialogRegistry().range) {
      notify('info', NO_RANGE_DIALOG)
      return
    }
    range.value = request
  }

  // The file is read as it is chosen: one the host cannot read (too large, gone, not readable) ends
  // the road with the host's sentence instead of a silent failure.
  async function chooseOrTell(request: LocalFileRequest, fallback: string): Promise<File | null> {
    try {
      return await chooseLocalFile(request)
    } catch (error) {
      notify('error', serviceErrorMessage(error, fallback))
      return null
    }
  }

  async function pickLocalDrawing(): Promise<void> {
    const formats = localDrawingFormats()
    const file = await chooseOrTell({ kind: 'drawing', accept: drawingAccept(formats), extensions: formats }, READ_DRAWING_FAILED)
    if (!file) return
    const refusal = drawingFileRefusal(file.name, formats)
    if (refusal) {
      notify('warning', refusal)
      return
    }
    let md5: string
    try {
      md5 = await uploadOrThrow(file, '当前环境不支持上传图纸')
    } catch (error) {
      notify('error', serviceErrorMessage(error, '上传图纸失败'))
      return
    }
    pendingDrawing = { md5, name: file.name }
    openRange({ md5, name: file.name, window: null, style: 'light', quality: 2 })
  }

  async function openDrawingSource(source: InsertSource): Promise<void> {
    if (source === 'local') return pickLocalDrawing()
    if (!getDialogRegistry().drawing) {
      notify('info', NO_DRAWING_PICKER)
      return
    }
    drawingPicker.value = true
  }

  async function openImageSource(source: InsertSource): Promise<void> {
    if (source !== 'local') {
      if (!getDialogRegistry().image) notify('info', NO_IMAGE_DIALOG)
      else image.value = { source: 'order', initialFile: null }
      return
    }
    const file = await chooseOrTell({ kind: 'image', accept: 'image/*', extensions: ['png', 'jpg', 'jpeg', 'bmp', 'gif', 'webp'] }, READ_PICTURE_FAILED)
    if (!file) return
    if (!isImageFile(file)) {
      notify('warning', '请选择图片文件。')
      return
    }
    if (!getDialogRegistry().image) {
      notify('info', NO_IMAGE_DIALOG)
      return
    }
    image.value = { source: 'local', initialFile: file }
  }

  const canCropImage = computed(() => {
    const found = primaryOfKind('image')
    return !!found && !!found.block.image?.md5 && !found.block.bind
  })

  const members: InsertionMembers = {
    openDrawingPicker(source = 'order') {
      drawingMode = 'replace'
      return openDrawingSource(source)
    },
    openDrawingInsert(source) {
      drawingMode = 'insert'
      return openDrawingSource(source)
    },
    openDrawingRange() {
      const found = primaryOfKind('drawing')
      const drawing = found?.block.drawing
      if (!found || !drawing?.md5) return
      pendingDrawing = null
      selectBlocks(core, { section: found.section, id: found.block.id }, [])
      openRange({
        md5: drawing.md5,
        name: drawing.name ?? '',
        window: drawing.window ?? null,
        style: drawing.style || 'light',
        quality: drawing.quality > 0 ? drawing.quality : 2,
      })
    },
    openImagePicker(source = 'order') {
      imageMode = 'replace'
      return openImageSource(source)
    },
    openImageInsert(source) {
      imageMode = 'insert'
      return openImageSource(source)
    },
    cropImageId,
    canCropImage,
    startImageCrop() {
      const found = primaryOfKind('image')
      if (!found || !canCropImage.value || !mayUnlock(core.isTemplate, found.block)) return
      if (found.block.locked === true) {
        core.history.record()
        found.block.locked = false
      }
      cropImageId.value = found.block.id
    },
    endImageCrop() {
      cropImageId.value = null
    },
    resetImageCrop() {
      const found = primaryOfKind('image')
      const picture = found?.block.image
      if (!found || !picture) return
      const box = resetCropBox(found.block, picture.crop)
      if (!box) return
      change(core, () => {
        Object.assign(found.block, box)
        found.block.image = { ...picture, crop: null }
      })
    },
    async deleteImageCrop() {
      const found = primaryOfKind('image')
      const picture = found?.block.image
      const crop = normaliseCrop(picture?.crop)
      if (!found || !picture || !crop) return
      try {
        const png = await croppedImagePng(picture.md5, crop)
        if (!png || png.size === 0) {
          notify('warning', '生成裁剪图片失败')
          return
        }
        const md5 = await uploadOrThrow(png, '当前环境不支持上传图片')
        change(core, () => {
          found.block.image = { ...picture, md5, crop: null }
        })
        cropImageId.value = null
        notify('success', '已删除图片的无效区域')
      } catch (error) {
        notify('error', serviceErrorMessage(error, '保存裁剪图片失败'))
      }
    },
    patchImageEffect(patch) {
      const found = primaryOfKind('image')
      const picture = found?.block.image
      if (!found || !picture || !patch || typeof patch !== 'object') return
      const now = Date.now()
      if (effectStartsStep(lastEffect, found.block.id, now)) core.history.record()
      lastEffect = { id: found.block.id, time: now }
      found.block.image = { ...picture, effect: mergedEffect(picture.effect, patch) }
      core.dirty.value = true
    },
    clearDrawing() {
      const found = primaryOfKind('drawing')
      if (!found) return
      change(core, () => {
        found.block.drawing = null as unknown as BlockRecord['drawing']
      })
    },
  }

  const dialogs: InsertionDialogs = {
    range,
    image,
    drawingPicker,
    rangeConfirmed(raw) {
      range.value = null
      const pending = pendingDrawing
      pendingDrawing = null
      if (pending) {
        placeDrawing(drawingSelection({ ...raw, md5: pending.md5, name: pending.name }))
        return
      }
      const found = primaryOfKind('drawing')
      const drawing = found?.block.drawing
      if (!found || !drawing) return
      const s = drawingSelection(raw)
      change(core, () => {
        found.block.drawing = { ...drawing, window: s.window, style: s.style as typeof drawing.style, quality: s.quality, imageMd5: s.imageMd5 }
        if (typeof raw.ratio === 'number' && raw.ratio > 0) found.block.h = heightForRatio(found.block.w, raw.ratio)
      })
    },
    imageInserted(picked) {
      image.value = null
      if (!picked || typeof picked.md5 !== 'string' || !picked.md5) return
      placeImage({ md5: picked.md5, name: picked.name ?? '', ratio: Number(picked.ratio) })
    },
    drawingPicked(raw) {
      drawingPicker.value = false
      const s = drawingSelection(raw)
      if (s.md5) placeDrawing(s)
    },
    closed(which) {
      if (which === 'range') {
        range.value = null
        pendingDrawing = null
      } else if (which === 'image') image.value = null
      else drawingPicker.value = false
    },
  }

  const gestures: InsertionGestures = {
    cropEnd: () => members.endImageCrop(),
    cropDelete: () => members.deleteImageCrop(),
    async pasteImage(blob) {
      let picture: PreparedPicture
      try {
        picture = await preparePicture(blob, pictureCodec)
      } catch (error) {
        // Bytes that are no picture are refused before anything is stored.
        notify('warning', serviceErrorMessage(error, '图片粘贴失败'))
        return
      }
      try {
        const md5 = await uploadOrThrow(picture.blob, '当前环境不支持上传图片')
        // A paste always adds a block: it never swaps the picture of the selected image.
        imageMode = 'insert'
        placeImage({ md5, name: PASTED_IMAGE_NAME, ratio: picture.height / picture.width })
      } catch (error) {
        notify('warning', error instanceof Error && error.message === '上传失败' ? '图片上传失败' : '图片粘贴失败')
      }
    },
  }

  return { members, dialogs, gestures }
}
