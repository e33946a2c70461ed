// Road 6: Ctrl+S of the large document (typed into by road 2), timed in the page from the key to
// the frame that shows "已保存。".
export const road = 6
export const title = 'Ctrl+S of the large document until "已保存。"'
export const targets = { 'save ms': 1000 }

export async function measure(session) {
  return { figures: { 'save ms': await session.timeSave() } }
}
