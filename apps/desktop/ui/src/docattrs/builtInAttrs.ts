// The attribute list used whenever the installation has stored none.
import type { DocAttrDef } from './attrDefinitions'
import {
  INSTALLATION_ORGANISATION,
  SAMPLE_AGREEMENT_NUMBER,
  SAMPLE_CHANGE_ORDERS,
  SAMPLE_DOCUMENT_NUMBER,
} from './installationSamples'

const CHANGE_ROWS = [
  ['2025-03-12', 'A', '首次发布，适用于底座首批生产。', '新发'],
  ['2025-06-25', 'B', '焊接坡口尺寸按设计图 v2 调整，更新焊接参数。', '改版'],
  ['2025-09-18', 'C', '增加焊缝外观检验要求，补充分层探伤工序。', '工艺优化'],
].map(([date, version, reason, category], i) => ({
  更改日期: date,
  更改单号: SAMPLE_CHANGE_ORDERS[i],
  工艺规程版次: version,
  更改原因: reason,
  类别: category,
}))

const text = (name: string, preset: string, required: boolean, editable = true): DocAttrDef => ({
  name,
  type: 'text',
  options: [],
  multiple: false,
  preset,
  editable,
  required: editable && required,
})

const table = (name: string, preset: string): DocAttrDef => ({
  name,
  type: 'table',
  options: [],
  multiple: false,
  preset,
  editable: true,
  required: false,
})

/** A fresh copy of the 15 built-in definitions. */
export function builtInDocAttrDefs(): DocAttrDef[] {
  return [
    text('公司名称', INSTALLATION_ORGANISATION, false, false),
    { name: '关重件类别', type: 'option', options: ['一般件', '重要件', '关键件'], multiple: false, preset: '一般件', editable: true, required: true },
    text('产品型号', '/', true),
    text('工艺规程编号', SAMPLE_DOCUMENT_NUMBER, true),
    text('客户名称', 'CU001', false),
    text('零件号', '001.002.003.2', true),
    text('零件名称', '底座', true),
    text('工艺类型', '焊接工艺', true),
    text('协议编号', SAMPLE_AGREEMENT_NUMBER, false),
    text('设计图版次', 'v1', false),
    text('文件类型', '设计图', false),
    text('阶段标识', 'F', false),
    text('工艺规程版次', 'A', false),
    table('更改记录', JSON.stringify(CHANGE_ROWS, null, 2)),
    table('工序清单', ''),
  ]
}
