import { ref, watch, type Ref } from 'vue'
import type { PageView } from '../../canvas/pageArrangement'
import { clamp } from '../../model/coerce'
import { editorServices } from '../serviceAdapter'
import type { EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { paneKey, readPanes, writePanes, type PaneStorage } from './paneState'
import { clampZoom, fitZoom } from './zoom'
import type { MenuRequest } from './contextMenu'

export type HeaderFooterArea = 'header' | 'footer'

export interface FrameMembers {
  readonly scale: Ref<number>
  readonly showNav: Ref<boolean>
  readonly rightOpen: Ref<boolean>
  readonly showRuler: Ref<boolean>
  readonly pageView: Ref<PageView>
  readonly tab: Ref<string>
  zoomIn(): void
  zoomOut(): void
  zoomFit(): void
  toggleRight(): void
  readonly headerFooterEditing: Ref<HeaderFooterArea | null>
  readonly headerFooterSection: Ref<number | null>
  setHeaderFooterEditing(area: HeaderFooterArea | null): void
  insertHeaderFooterToken(token: string): void
  gotoSectionPage(section: number, seq: number): void
}

/** What the frame's views hand to the frame state. */
export interface FrameViews {
  /** The visible canvas area in pixels (the `ce-canvas` scroll area). */
  viewSize(): { width: number; height: number } | null
  /** Scrolls the canvas to a laid-out page. */
  scrollToPage(pageNo: number): void
  /** Inserts a page token at the caret of the edited header or footer block. */
  insertToken(token: string): void
}

export interface FrameControl {
  members: FrameMembers
  /** Re-reads the pane state under the template key once a typed template has loaded. */
  templateLoaded(): void
  attachViews(views: FrameViews | null): void
  /** The canvas reports the page in view. */
  pageInView(pageNo: number, section: number): void
  /** The canvas starts editing a header or footer of a section. */
  editArea(section: number, area: HeaderFooterArea): void
  readonly currentPageNo: Ref<number>
  /** The block under the pointer on the canvas, or null; the layers pane follows it. */
  readonly hoveredBlockId: Ref<string | null>
  /** The canvas reports the block under the pointer. */
  hoverChanged(id: string | null): void
  /** The open page context menu, or null. */
  readonly menu: Ref<MenuRequest | null>
  /** The canvas asks for the page context menu (its menu event). */
  openContextMenu(request: MenuRequest): void
  closeContextMenu(): void
  dispose(): void
}

export function browserPaneStorage(): PaneStorage | null {
  try {
    return globalThis.localStorage ?? null
  } catch {
    return null
  }
}

export function createFrame(core: EditorCore, storage: PaneStorage | null = browserPaneStorage()): FrameControl {
  const userKey = () => {
    try {
      return editorServices().userKey?.() ?? ''
    } catch {
      return ''
    }
  }
  let key = paneKey(userKey(), false)
  const initial = readPanes(storage, key)
  const scale = ref(1)
  const showNav = ref(initial?.nav ?? true)
  const rightOpen = ref(initial?.props ?? true)
  const currentPageNo = ref(1)
  const hoveredBlockId = ref<string | null>(null)
  const area = ref<HeaderFooterArea | null>(null)
  const areaSection = ref<number | null>(null)
  const tab = ref('home')
  let views: FrameViews | null = null

  const stopPanes = watch([showNav, rightOpen], ([nav, props]) => writePanes(storage, key, { nav, props }))
  // A zoom written from outside is kept within its limits.
  const stopScale = watch(scale, (z) => {
    const c = clampZoom(z)
    if (c !== z) scale.value = c
  })
  const syncCore = () => {
    core.areaEditing.value = area.value ? { area: area.value, section: areaSection.value } : null
  }
  const stopSection = watch(
    () => core.activeSection.value,
    (section) => {
      if (area.value && areaSection.value !== null && section !== areaSection.value) {
        area.value = null
        areaSection.value = null
        syncCore()
      }
    },
  )

  const setHeaderFooterEditing = (next: HeaderFooterArea | null) => {
    if (next === null) areaSection.value = null
    area.value = next === 'header' || next === 'footer' ? next : null
    syncCore()
    selectBlocks(core, null, [])
  }

  const gotoPage = (pageNo: number) => {
    const page = core.pages.value.find((p) => p.pageNo === pageNo)
    if (!page) return
    currentPageNo.value = pageNo
    core.currentPage.value = { section: page.section, seq: page.seq }
    core.activeSection.value = page.section
    views?.scrollToPage(pageNo)
  }

  const members: FrameMembers = {
    scale,
    showNav,
    rightOpen,
    showRuler: ref(true),
    pageView: ref<PageView>('single'),
    tab,
    zoomIn: () => void (scale.value = clampZoom(scale.value + 0.1)),
    zoomOut: () => void (scale.value = clampZoom(scale.value - 0.1)),
    zoomFit() {
      const size = views?.viewSize() ?? null
      scale.value = fitZoom({ width: size?.width || 800, height: size?.height || 600 }, core.pages.value)
    },
    toggleRight: () => void (rightOpen.value = !rightOpen.value),
    headerFooterEditing: area,
    headerFooterSection: areaSection,
    setHeaderFooterEditing,
    insertHeaderFooterToken(token) {
      const id = core.primary.value?.id
      const doc = core.doc.value
      if (!id || !doc || !area.value) return
      const block = doc.pages.flatMap((s) => s.blocks).find((b) => b.id === id)
      if (block?.headerFooterArea === area.value) views?.insertToken(token)
    },
    gotoSectionPage(section, seq) {
      const page = core.pages.value.find((p) => p.section === section && p.seq === seq)
      if (page) gotoPage(page.pageNo)
    },
  }

  const menu = ref<MenuRequest | null>(null) as Ref<MenuRequest | null>
  return {
    members,
    currentPageNo,
    hoveredBlockId,
    hoverChanged(id) {
      hoveredBlockId.value = typeof id === 'string' && id ? id : null
    },
    menu,
    openContextMenu(request) {
      menu.value = request && typeof request === 'object' ? request : null
    },
    closeContextMenu() {
      menu.value = null
    },
    templateLoaded() {
      key = paneKey(userKey(), true)
      const stored = readPanes(storage, key)
      showNav.value = stored ? stored.nav : false
      rightOpen.value = stored ? stored.props : rightOpen.value
    },
    attachViews(next) {
      views = next
    },
    pageInView(pageNo, section) {
      currentPageNo.value = pageNo
      const page = core.pages.value.find((p) => p.pageNo === pageNo)
      if (page) core.currentPage.value = { section: page.section, seq: page.seq }
      if (!area.value) core.activeSection.value = section
    },
    editArea(section, next) {
      const doc = core.doc.value
      if (!doc) return
      areaSection.value = clamp(section, 0, doc.pages.length - 1)
      core.activeSection.value = areaSection.value
      tab.value = 'layout'
      area.value = next
      syncCore()
      selectBlocks(core, null, [])
    },
    dispose() {
      stopPanes()
      stopScale()
      stopSection()
    },
  }
}
