export const NOT_XLSX = '不是有效的 xlsx 文件'
export const NO_DECOMPRESSION = '当前浏览器不支持解析 xlsx，请另存为 CSV 再导入'
export const NO_WORKSHEET = 'xlsx 里没有工作表'
export const TOO_LARGE = 'xlsx 表格过大，无法导入'

/** A failure of reading or writing a workbook; its message is shown to the user as it stands. */
export class XlsxError extends Error {
  override name = 'XlsxError'
}
