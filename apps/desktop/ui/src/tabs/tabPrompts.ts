// The questions the tabs ask, as the component kit's message boxes.
import { ElMessageBox } from 'element-plus'
import type { Choice, TabPrompts } from './documentTabs'
import { FORBIDDEN_NAME_MESSAGE, isValidFileName } from './fileNames'

async function choice(run: () => Promise<unknown>): Promise<Choice> {
  try {
    await run()
    return 'confirm'
  } catch (action) {
    return action === 'cancel' ? 'cancel' : 'close'
  }
}

async function promptText(run: () => Promise<{ value: string }>): Promise<string | null> {
  try {
    return (await run()).value
  } catch {
    return null
  }
}

export const tabPrompts: TabPrompts = {
  newDocument: () =>
    choice(() =>
      ElMessageBox.confirm('可以复制一份已有 .tvx（模板）的节 / 页作为起点，也可以直接空白新建。', '新建工艺规程', {
        confirmButtonText: '选择模板…',
        cancelButtonText: '空白新建',
        type: 'info',
        distinguishCancelAndClose: true,
      }),
    ),
  passCode: (text) =>
    promptText(() =>
      ElMessageBox.prompt(text, '需要动态口令', {
        confirmButtonText: '打开',
        cancelButtonText: '取消',
        inputPlaceholder: 'TV1-…',
        inputValidator: (v: string) => (/\S/.test(v ?? '') ? true : '请输入动态口令'),
      }) as Promise<{ value: string }>,
    ),
  unsaved: (text, several) =>
    choice(() =>
      ElMessageBox.confirm(text, '未保存的修改', {
        confirmButtonText: several ? '全部保存' : '保存',
        cancelButtonText: '不保存',
        type: 'warning',
        distinguishCancelAndClose: true,
      }),
    ),
  rename: (current) =>
    promptText(() =>
      ElMessageBox.prompt('输入新的文件名（后缀不改也能保留原后缀）', '重命名文件', {
        confirmButtonText: '重命名',
        cancelButtonText: '取消',
        inputValue: current,
        inputValidator: (v: string) => (isValidFileName(v ?? '') ? true : FORBIDDEN_NAME_MESSAGE),
      }) as Promise<{ value: string }>,
    ),
}
