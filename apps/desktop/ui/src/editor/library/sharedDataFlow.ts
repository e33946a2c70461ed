// The shared data set of an order or of the platform, which reference blocks read.
import { reactive } from 'vue'
import { deepCopy } from '../deepCopy'
import { MISSING_SERVICE, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import type { EditorCore } from '../selection/editorCore'
import { editorServices, type SharedDataSet } from '../serviceAdapter'

export function createSharedDataFlow(core: EditorCore, settings: { reloadRefs: () => Promise<void> }) {
  const sharedState = reactive({
    open: false,
    loading: false,
    set: { scope: 'platform', orderId: 0, name: '', vars: [] } as SharedDataSet,
  })

  async function openShared() {
    const load = editorServices().loadShared
    if (!load) {
      notify(MISSING_SERVICE.shared.kind, MISSING_SERVICE.shared.text)
      return
    }
    const doc = core.doc.value
    const scope = doc?.scope || 'platform'
    const orderId = doc?.orderId || 0
    const empty: SharedDataSet = { scope, orderId, name: '', vars: [] }
    sharedState.set = deepCopy(empty)
    sharedState.open = true
    sharedState.loading = true
    try {
      const set = await load(scope, orderId)
      sharedState.set = deepCopy({ ...empty, ...set, vars: Array.isArray(set?.vars) ? set.vars : [] })
    } catch (error) {
      notify('error', serviceErrorMessage(error, '读取共享数据失败'))
    } finally {
      sharedState.loading = false
    }
  }

  function addSharedVar() {
    sharedState.set.vars.push({ key: '', label: '', value: '' })
  }

  function removeSharedVar(index: number) {
    sharedState.set.vars.splice(index, 1)
  }

  async function saveShared() {
    const store = editorServices().saveShared
    if (!store) return
    try {
      const saved = await store(deepCopy(sharedState.set))
      if (saved) sharedState.set = deepCopy(saved)
      notify('success', '共享数据已保存。')
      sharedState.open = false
      await settings.reloadRefs()
    } catch (error) {
      notify('error', serviceErrorMessage(error, '保存共享数据失败'))
    }
  }

  return { sharedState, openShared, addSharedVar, removeSharedVar, saveShared }
}
