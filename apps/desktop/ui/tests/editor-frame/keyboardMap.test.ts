import { describe, expect, it } from 'vitest'
import { keyAction, type KeyContext, type KeyPress } from '../../src/editor/frame/keyboardMap'

const idle: KeyContext = {
  editing: false,
  typeHere: false,
  inPlaceText: false,
  inDialog: false,
  textSelected: false,
  hasPrimary: true,
  cellRange: false,
  menuOpen: false,
  cropping: false,
  painterArmed: false,
}

const cases: [string, KeyPress, Partial<KeyContext>, ReturnType<typeof keyAction>][] = [
  ['Ctrl+S saves', { key: 's', ctrlKey: true }, {}, { type: 'save' }],
  ['Ctrl+S saves while typing', { key: 's', ctrlKey: true }, { editing: true }, { type: 'save' }],
  ['Cmd+S saves', { key: 'S', metaKey: true }, {}, { type: 'save' }],
  ['Ctrl+Z undoes', { key: 'z', ctrlKey: true }, {}, { type: 'undo' }],
  ['Ctrl+Shift+Z redoes', { key: 'Z', ctrlKey: true, shiftKey: true }, {}, { type: 'redo' }],
  ['Ctrl+Y redoes', { key: 'y', ctrlKey: true }, {}, { type: 'redo' }],
  ['Ctrl+Z while typing stays with the text', { key: 'z', ctrlKey: true }, { editing: true }, null],
  ['Ctrl+C copies the block', { key: 'c', ctrlKey: true }, {}, { type: 'copy' }],
  ['Ctrl+C with a cell range copies the cells', { key: 'c', ctrlKey: true }, { cellRange: true }, { type: 'copyCells' }],
  ['Ctrl+C with selected text is the browser copy', { key: 'c', ctrlKey: true }, { textSelected: true }, null],
  ['Ctrl+C without a block does nothing', { key: 'c', ctrlKey: true }, { hasPrimary: false }, null],
  ['Ctrl+X cuts', { key: 'x', ctrlKey: true }, {}, { type: 'cut' }],
  ['Ctrl+X with selected text is the browser cut', { key: 'x', ctrlKey: true }, { textSelected: true }, null],
  ['Ctrl+V pastes without a selection', { key: 'v', ctrlKey: true }, { hasPrimary: false }, { type: 'paste' }],
  ['Ctrl+V while typing is the browser paste', { key: 'v', ctrlKey: true }, { editing: true }, null],
  ['Ctrl+V in the click-to-type field pastes', { key: 'v', ctrlKey: true }, { editing: true, typeHere: true }, { type: 'paste' }],
  ['Ctrl+B over text edited in place toggles bold', { key: 'b', ctrlKey: true }, { editing: true, inPlaceText: true }, { type: 'toggle', key: 'bold' }],
  ['Ctrl+I and Ctrl+U toggle italic and underline', { key: 'U', metaKey: true }, { editing: true, inPlaceText: true }, { type: 'toggle', key: 'underline' }],
  ['Ctrl+B in a form input stays with the input', { key: 'b', ctrlKey: true }, { editing: true }, null],
  ['Ctrl+B in the click-to-type field stays with the field', { key: 'b', ctrlKey: true }, { editing: true, inPlaceText: true, typeHere: true }, null],
  ['Ctrl+Shift+B is left to the page', { key: 'B', ctrlKey: true, shiftKey: true }, { editing: true, inPlaceText: true }, null],
  ['Ctrl+A outside text selects nothing, not the window\'s labels', { key: 'a', ctrlKey: true }, { hasPrimary: false }, { type: 'none' }],
  ['Ctrl+A in a dialog selects nothing either', { key: 'A', ctrlKey: true }, { inDialog: true }, { type: 'none' }],
  ['Ctrl+A while typing selects the text', { key: 'a', ctrlKey: true }, { editing: true }, null],
  ['Delete removes the selection', { key: 'Delete' }, {}, { type: 'delete' }],
  ['Backspace removes the selection', { key: 'Backspace' }, {}, { type: 'delete' }],
  ['Backspace while typing is the text', { key: 'Backspace' }, { editing: true }, null],
  ['Delete with selected text is the text', { key: 'Delete' }, { textSelected: true }, null],
  ['Delete in a dialog is the dialog', { key: 'Delete' }, { inDialog: true }, null],
  ['arrow nudges 1 mm', { key: 'ArrowRight' }, {}, { type: 'nudge', dx: 1, dy: 0 }],
  ['Shift+arrow nudges 0.5 mm sideways', { key: 'ArrowLeft', shiftKey: true }, {}, { type: 'nudge', dx: -0.5, dy: 0 }],
  ['Ctrl+arrow nudges 10 mm', { key: 'ArrowDown', ctrlKey: true }, {}, { type: 'nudge', dx: 0, dy: 10 }],
  ['Alt+Left narrows', { key: 'ArrowLeft', altKey: true }, {}, { type: 'resize', dw: -1, dh: 0 }],
  ['Alt+Down heightens', { key: 'ArrowDown', altKey: true }, {}, { type: 'resize', dw: 0, dh: 1 }],
  ['Shift+Up raises one layer', { key: 'ArrowUp', shiftKey: true }, {}, { type: 'layer', dir: 'up' }],
  ['Ctrl+Shift+Down sends to the back', { key: 'ArrowDown', shiftKey: true, ctrlKey: true }, {}, { type: 'layer', dir: 'back' }],
  ['arrow without a block scrolls the page', { key: 'ArrowUp' }, { hasPrimary: false }, null],
  ['arrow while typing moves the caret', { key: 'ArrowUp' }, { editing: true }, null],
  ['Escape closes the menu first', { key: 'Escape' }, { menuOpen: true, cropping: true, painterArmed: true }, { type: 'closeMenu' }],
  ['Escape ends cropping', { key: 'Escape' }, { cropping: true, painterArmed: true }, { type: 'endCrop' }],
  ['Escape disarms the format painter', { key: 'Escape' }, { painterArmed: true }, { type: 'disarmPainter' }],
  ['Escape with nothing to end is left alone', { key: 'Escape' }, {}, null],
]

describe('editor keyboard map', () => {
  it.each(cases)('%s', (_name, press, context, expected) => {
    expect(keyAction(press, { ...idle, ...context })).toEqual(expected)
  })
})
