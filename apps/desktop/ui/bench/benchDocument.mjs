// The benchmark documents as plain records (not yet normalised): `sections` sections of ten A4
// landscape pages, every page with a title, a process text, a shape and, on nine of ten pages, a
// table; each section with one drawing block (its drawing and preview the assets named) and a
// header and footer with page numbers. Self-contained: the real-app benchmark runs it in the page.
export function benchDocument(sections, drawing) {
  const page = (s, p, blocks) => {
    const top = p * 210
    const n = s * 10 + p + 1
    blocks.push(
      { id: 'title-' + n, kind: 'text', layout: 'float', x: 20, y: top + 22, w: 200, h: 9, fontSize: 14, text: '<p><b>机械加工工艺过程卡片</b> 第 ' + n + ' 页</p>' },
      {
        id: 'text-' + n, kind: 'text', layout: 'float', x: 20, y: top + 150, w: 170, h: 30, fontSize: 10.5,
        text: '<p>技术要求：未注倒角 C1，未注圆角 R2；热处理后硬度 HRC 45～50。</p><p>工序 ' + n + '：粗车外圆至 Φ' + (40 + p) + '，留余量 0.5 mm，<span style="color:#c00">表面粗糙度 Ra3.2</span>，检验合格后转下道工序。</p>',
      },
      { id: 'shape-' + n, kind: 'shape', layout: 'float', x: 250, y: top + 150, w: 24, h: 18, shape: p % 2 ? 'star5' : 'rect', shapeFill: '#4472c4', rotation: p * 9 },
    )
    if (p !== 9) {
      blocks.push({
        id: 'table-' + n, kind: 'table', layout: 'float', x: 20, y: top + 36, w: 180, h: 104, borderWidth: 0.3, colWidths: [20, 90, 40, 30],
        rows: Array.from({ length: 13 }, (_, r) => (r === 0 ? ['工序号', '工序内容', '设备', '工时'] : [String(r * 10), '粗车外圆、精铣端面，保证尺寸 ' + (20 + r) + '±0.05', 'CA6140', (0.2 * r).toFixed(1)])),
      })
    }
    if (p === 4) {
      blocks.push({ id: 'drawing-' + (s + 1), kind: 'drawing', layout: 'float', x: 208, y: top + 36, w: 70, h: 42, drawing: { md5: drawing.md5, name: '零件图' + (s + 1) + '.dxf', window: null, style: 'light', quality: 2, imageMd5: drawing.imageMd5 } })
    }
  }
  const section = (s, pages) => {
    const blocks = []
    for (let p = 0; p < pages; p++) page(s, p, blocks)
    return { role: 'content', name: '工序卡 ' + (s + 1), header: '工艺规程 &n-&p/&P', footer: '第 &p 页 共 &P 页', pageNames: Array(pages).fill(''), blocks }
  }
  // The app puts its cover page in front of the large document; the small one is one page, on its cover.
  const large = { title: '长工艺规程', paper: 'A4L', pages: Array.from({ length: sections }, (_, s) => section(s, 10)) }
  const small = { title: '短工艺规程', paper: 'A4L', pages: [{ ...section(0, 1), role: 'cover', header: '', footer: '' }] }
  return { large, small }
}
