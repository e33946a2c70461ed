// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import {
  FORM_FIELD_KINDS,
  applyFormField,
  formFieldHtml,
  formFieldStyleText,
  formOnlyKind,
  isFormOnly,
  lockFormFields,
  newFormField,
  patternBackground,
  readFormField,
  refreshBoundForms,
  renderFormFields,
  setFieldMap,
  styleFormFields,
  toggleChoice,
  type FormField,
  type FormFieldKind,
} from '../../src/fields'
import { sanitiseRichHtml } from '../../src/richtext'

afterEach(() => setFieldMap([]))

function element(html: string): HTMLElement {
  const host = document.createElement('div')
  host.innerHTML = html
  return host.firstElementChild as HTMLElement
}

describe('new form fields', () => {
  it.each<[FormFieldKind, Partial<FormField>]>([
    ['text', { label: '文本框', width: 28, border: 'underline', align: 'center', layout: 'inline', padX: 1, padY: 0.5, placeholder: '', autoGrow: false }],
    ['textarea', { label: '多行文本', width: 60, border: 'box', align: 'left', layout: 'block', autoGrow: true, rows: 2 }],
    ['radio', { label: '单选组', width: 0, border: 'none', align: 'left', options: ['是', '否'], padX: 0, padY: 0 }],
    ['checkbox', { label: '多选组', width: 0, border: 'none', options: ['是', '否'] }],
    ['select', { label: '下拉选择', width: 30, border: 'box', placeholder: '请选择', options: ['选项一', '选项二', '选项三'] }],
    ['date', { label: '日期', width: 26, placeholder: 'yyyy-mm-dd' }],
    ['number', { label: '数字', width: 20, options: [] }],
  ])('%s', (kind, expected) => {
    expect(newFormField(kind)).toMatchObject({ kind, value: '', bind: '', optMark: 'square', optDir: 'row', optGap: 1, ...expected })
  })

  it('lists the kinds in the order of the Insert tab', () => {
    expect(FORM_FIELD_KINDS.map((k) => k.kind)).toEqual(['text', 'textarea', 'radio', 'checkbox', 'select', 'date', 'number'])
  })
})

describe('form field mark-up', () => {
  it.each(FORM_FIELD_KINDS.map((k) => k.kind))('a new %s field reads back as written', (kind) => {
    const field = newFormField(kind)
    // Reading fills defaults the writer leaves out; padY of new fields is written, so it survives.
    expect(readFormField(element(formFieldHtml(field)))).toEqual(field)
  })

  it('round-trips a field with every attribute set', () => {
    const field: FormField = {
      ...newFormField('checkbox'),
      label: '检验项目',
      value: '外观,尺寸',
      options: ['外观', '尺寸', '硬度'],
      bind: 'self::检验',
      bindFn: 'split:1',
      border: 'round',
      shade: 'diag',
      bg: '#fff7e6',
      width: 40.25,
      height: 8,
      layout: 'block',
      align: 'right',
      placeholder: '请勾选',
      radius: 1.5,
      padX: 0.5,
      padY: 0.25,
      optMark: 'circle-check',
      optDir: 'column',
      optGap: 2,
    }
    const html = formFieldHtml(field)
    expect(readFormField(element(html))).toEqual({ ...field, width: 40.3, padY: 0.3 })
  })

  it('writes an attribute only when it has a value, and always the paddings', () => {
    const el = element(formFieldHtml(newFormField('text')))
    expect(Array.from(el.attributes, (a) => a.name).sort()).toEqual(
      ['class', 'data-border', 'data-form', 'data-padx', 'data-pady', 'data-w', 'style'].sort(),
    )
    const radio = element(formFieldHtml({ ...newFormField('radio'), label: '单选组' }))
    expect(radio.getAttribute('data-border')).toBeNull()
    expect(radio.getAttribute('data-label')).toBeNull()
    expect(radio.getAttribute('data-options')).toBe('是|否')
    expect(radio.getAttribute('data-opt-gap')).toBe('1')
  })

  it('cleans options and writes the bound function only when bound', () => {
    const el = element(formFieldHtml({ ...newFormField('select'), options: ['a|b', 'c\r\nd', '', '|'], bindFn: 'char:1' }))
    expect(el.getAttribute('data-options')).toBe('ab|cd')
    expect(el.getAttribute('data-bind-fn')).toBeNull()
  })

  it.each<[string, string, Partial<FormField>]>([
    ['missing paddings and gap read as 1', '<span class="quon-form" data-form="radio"></span>', { padX: 1, padY: 1, optGap: 1 }],
    ['malformed numbers fall back', '<span class="quon-form" data-form="textarea" data-padx="-2" data-pady="x" data-rows="0" data-w="abc" data-maxh="-1"></span>', { padX: 1, padY: 1, rows: 2, width: 0, maxHeight: 0 }],
    ['an old colour in data-shade without data-bg', '<span class="quon-form" data-form="text" data-shade="#ffeecc"></span>', { shade: '', bg: '#ffeecc' }],
    ['an old colour in data-shade with data-bg', '<span class="quon-form" data-form="text" data-shade="#ffeecc" data-bg="#fff"></span>', { shade: '', bg: '#fff' }],
    ['unknown kind, border, align and mark', '<span class="quon-form" data-form="slider" data-border="3d" data-align="justify" data-opt-mark="star"></span>', { kind: 'text', border: 'none', align: 'center', optMark: 'square', label: '文本框' }],
    ['missing kind', '<span class="quon-form"></span>', { kind: 'text' }],
    ['textarea that does not grow', '<span class="quon-form" data-form="textarea" data-autogrow="0"></span>', { autoGrow: false }],
    ['a text field never grows', '<span class="quon-form" data-form="text"></span>', { autoGrow: false }],
    ['options split at bars and trimmed', '<span class="quon-form" data-form="select" data-options=" a | |b"></span>', { options: ['a', 'b'] }],
  ])('reads %s', (_name, html, expected) => {
    expect(readFormField(element(html))).toMatchObject(expected)
  })

  it('writes data-padx again for a field that had none', () => {
    const el = element('<span class="quon-form" data-form="text"></span>')
    applyFormField(el, readFormField(el), 1, 1)
    expect(el.getAttribute('data-padx')).toBe('1')
  })

  it('renders option marks and select content', () => {
    const radio = element(formFieldHtml({ ...newFormField('radio'), value: '否', options: [] }))
    const opts = Array.from(radio.querySelectorAll('.quon-form-opt'))
    expect(opts.map((o) => [o.getAttribute('data-fopt'), o.textContent, o.querySelector('.quon-form-mark')!.getAttribute('data-mark-on')])).toEqual([
      ['是', '是', '0'],
      ['否', '否', '1'],
    ])
    const check = element(formFieldHtml({ ...newFormField('checkbox'), value: '是', optMark: 'square-check' }))
    expect(check.querySelectorAll('polyline')).toHaveLength(1)
    const select = element(formFieldHtml(newFormField('select')))
    expect(select.textContent).toBe('请选择▾')
    expect(select.getAttribute('data-empty')).toBe('1')
  })

  it('escapes values in the content', () => {
    const el = element(formFieldHtml({ ...newFormField('text'), value: '<img src=x onerror=alert(1)>' }))
    expect(el.querySelector('img')).toBeNull()
    expect(el.textContent).toBe('<img src=x onerror=alert(1)>')
  })

  it.each(FORM_FIELD_KINDS.map((k) => k.kind))('a styled %s field passes the sanitiser unchanged', (kind) => {
    const html = formFieldHtml({ ...newFormField(kind), shade: 'cross', border: 'round', value: kind === 'radio' ? '是' : '' })
    expect(sanitiseRichHtml(html)).toBe(html)
  })
})

describe('form-only text', () => {
  const field = formFieldHtml(newFormField('date'))
  it.each<[string, string, FormFieldKind | null]>([
    ['one field', field, 'date'],
    ['one field and a no-break space', `&nbsp;${field} \u00a0`, 'date'],
    ['one field and a line break', `${field}<br>`, 'date'],
    ['a field and text', `日期：${field}`, null],
    ['two fields', field + field, null],
    ['no field', '文字', null],
    ['an unknown kind reads as text', '<span class="quon-form" data-form="odd"></span>', 'text'],
  ])('%s', (_name, html, kind) => {
    expect(isFormOnly(html)).toBe(kind !== null)
    expect(formOnlyKind(html)).toBe(kind)
  })
})

describe('choices and bindings', () => {
  it.each<[FormFieldKind, string, string, string]>([
    ['radio', 'a', 'a', ''],
    ['radio', 'a', 'b', 'b'],
    ['checkbox', 'a,b', 'a', 'b'],
    ['checkbox', 'a', 'b', 'a,b'],
    ['checkbox', '', 'a', 'a'],
  ])('toggling %s value %j at %j gives %j', (kind, value, option, expected) => {
    expect(toggleChoice(kind, value, option)).toBe(expected)
  })

  it('refreshes bound fields from their data fields', () => {
    setFieldMap([
      { ref: 'self::材料', value: 'Q235-A' },
      { ref: 'self::方式', value: '铣', options: ['车', '铣', '磨'] },
    ])
    const host = document.createElement('div')
    host.innerHTML =
      formFieldHtml({ ...newFormField('text'), bind: 'self::材料', bindFn: 'split:1' }) +
      formFieldHtml({ ...newFormField('radio'), bind: 'self::方式' }) +
      formFieldHtml({ ...newFormField('text'), bind: 'self::没有', value: '手填' })
    const style = host.firstElementChild!.getAttribute('style')
    expect(refreshBoundForms(host)).toBe(true)
    const [text, radio, unbound] = Array.from(host.children)
    expect(readFormField(text).value).toBe('Q235-A')
    expect(text.textContent).toBe('Q235-A')
    expect(text.getAttribute('style')).toBe(style)
    expect(readFormField(radio)).toMatchObject({ value: '铣', options: ['车', '铣', '磨'] })
    expect(radio.querySelector('[data-mark-on="1"]')!.parentElement!.getAttribute('data-fopt')).toBe('铣')
    expect(readFormField(unbound).value).toBe('手填')
    expect(refreshBoundForms(host)).toBe(false)
  })

  it('renders fields for painting with bound values and placeholders', () => {
    setFieldMap([{ ref: 'self::日期', value: '2026-12-15' }])
    const html = `a${formFieldHtml({ ...newFormField('date'), bind: 'self::日期' })}b${formFieldHtml(newFormField('text'))}${formFieldHtml({ ...newFormField('text'), placeholder: '姓名' })}`
    const host = document.createElement('div')
    host.innerHTML = renderFormFields(html)
    expect(Array.from(host.querySelectorAll('.quon-form'), (f) => f.textContent)).toEqual(['2026-12-15', '', '姓名'])
    expect(renderFormFields('无字段')).toBe('无字段')
  })

  it('locks every field inside an element', () => {
    const host = document.createElement('div')
    host.innerHTML = formFieldHtml(newFormField('text')) + formFieldHtml(newFormField('number'))
    lockFormFields(host)
    expect(Array.from(host.children, (c) => c.getAttribute('contenteditable'))).toEqual(['false', 'false'])
  })
})

describe('styling', () => {
  function styleOf(field: FormField, scale = 1, zoom = 1, options = {}) {
    const map = new Map<string, string>()
    for (const d of formFieldStyleText(field, scale, zoom, options).split(';')) {
      const i = d.indexOf(':')
      map.set(d.slice(0, i), d.slice(i + 1))
    }
    return map
  }

  it('sizes in pixels of the scale and zoom', () => {
    const s = styleOf({ ...newFormField('text'), width: 25.4 }, 1, 2)
    expect(s.get('width')).toBe('192px')
    expect(s.get('border-bottom')).toBe('2px solid currentColor')
    expect(s.get('display')).toBe('inline-block')
    expect(s.get('white-space')).toBe('nowrap')
  })

  it.each<[string, Partial<FormField>, Record<string, string | undefined>]>([
    ['minimum width without a width', { width: 0 }, { 'min-width': '90.709px', width: undefined }],
    ['double frame', { border: 'double' }, { border: '3px double currentColor' }],
    ['dashed frame', { border: 'dashed' }, { border: '1px dashed currentColor' }],
    ['round frame without radius', { border: 'round' }, { 'border-radius': '2px' }],
    ['fixed height line height less the frame', { border: 'box', height: 25.4 }, { 'line-height': '90.22px' }],
    ['background colour without a pattern', { bg: '#eef' }, { 'background-color': '#eef' }],
    ['pattern over the background colour', { shade: 'grid', bg: '#eef' }, { 'background-color': '#eef', 'background-size': '6px 6px' }],
    ['a background that is no colour is left out', { bg: 'red;x' }, { 'background-color': undefined }],
  ])('%s', (_name, patch, expected) => {
    const s = styleOf({ ...newFormField('text'), ...patch })
    for (const [key, value] of Object.entries(expected)) expect(s.get(key)).toBe(value)
  })

  it('fills a box as a flex row, or a column for column choices', () => {
    const row = styleOf({ ...newFormField('text'), align: 'right' }, 1, 1, { fillBox: true, boxHeight: 30 })
    expect([row.get('display'), row.get('height'), row.get('justify-content'), row.get('min-height')]).toEqual(['flex', '30px', 'flex-end', undefined])
    const column = styleOf({ ...newFormField('radio'), optDir: 'column', align: 'center' }, 1, 1, { fillBox: true })
    expect([column.get('flex-direction'), column.get('justify-content'), column.get('align-items'), column.get('height')]).toEqual(['column', 'flex-start', 'center', '100%'])
  })

  it('styles options and the empty flag of every field in a container', () => {
    const host = document.createElement('div')
    host.innerHTML = formFieldHtml({ ...newFormField('radio'), optDir: 'column' }) + formFieldHtml({ ...newFormField('text'), placeholder: '填写', value: '有值' })
    styleFormFields(host, 1, 1)
    const opt = host.querySelector('.quon-form-opt')!
    expect(opt.getAttribute('style')).toMatch(/^display:block;margin-bottom:/)
    expect(host.children[1].hasAttribute('data-empty')).toBe(false)
  })

  it.each([
    ['dot', { backgroundImage: 'radial-gradient(circle, #8c8c8c 1px, transparent 1.2px)', backgroundSize: '6px 6px' }],
    ['dotDense', { backgroundSize: '3px 3px' }],
    ['h', { backgroundImage: 'repeating-linear-gradient(180deg, #8c8c8c 0px, #8c8c8c 1px, transparent 1px, transparent 6px)' }],
    ['v', { backgroundImage: 'repeating-linear-gradient(90deg, #8c8c8c 0px, #8c8c8c 1px, transparent 1px, transparent 6px)' }],
  ])('pattern %s', (key, expected) => {
    expect(patternBackground(key, '#8c8c8c')).toMatchObject({ backgroundColor: '#fff', ...expected })
  })

  it('gives nothing for "none" and a plain colour for the plain and unknown keys', () => {
    expect(patternBackground('none', '#f00')).toBeNull()
    expect(patternBackground('', '#f00')).toEqual({ backgroundColor: '#f00' })
    expect(patternBackground('zigzag', '#f00')).toEqual({ backgroundColor: '#f00' })
    expect(patternBackground('zigzag', '')).toBeNull()
  })
})
