// Vector icons of the shell: 1.2em squares drawn in the current text colour.
import { defineComponent, h } from 'vue'

export function icon(name: string, paths: string[]) {
  return defineComponent({
    name,
    setup() {
      return () =>
        h(
          'svg',
          {
            class: ['rovel-icon', name],
            viewBox: '0 0 24 24',
            width: '1.2em',
            height: '1.2em',
            fill: 'none',
            stroke: 'currentColor',
            'stroke-width': 1.8,
            'stroke-linecap': 'round',
            'stroke-linejoin': 'round',
            'aria-hidden': 'true',
          },
          paths.map((d) => h('path', { d })),
        )
    },
  })
}

export const RovelDocument = icon('rovel-document', ['M6 3h8l4 4v14H6z', 'M14 3v4h4', 'M9 12h6', 'M9 16h6'])
export const RovelQuonTemplate = icon('rovel-quon-template', ['M4 4h16v16H4z', 'M4 9h16', 'M9 9v11'])
export const RovelFolderOpened = icon('rovel-folder-opened', ['M3 7h6l2 2h10v10H3z', 'M3 11h18'])
export const RovelPlus = icon('rovel-plus', ['M12 5v14', 'M5 12h14'])
export const RovelMoreVertical = icon('rovel-more-vertical', ['M12 5h.01', 'M12 12h.01', 'M12 19h.01'])
export const RovelSetting = icon('rovel-setting', ['M12 9a3 3 0 1 0 0 6a3 3 0 1 0 0-6', 'M12 2v3', 'M12 19v3', 'M2 12h3', 'M19 12h3', 'M5 5l2 2', 'M17 17l2 2', 'M5 19l2-2', 'M17 7l2-2'])
export const RovelClose = icon('rovel-close', ['M6 6l12 12', 'M18 6L6 18'])
export const RovelCircleClose = icon('rovel-circle-close', ['M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18', 'M9 9l6 6', 'M15 9l-6 6'])
export const RovelKey = icon('rovel-key', ['M8 14a4 4 0 1 0 0-8a4 4 0 1 0 0 8', 'M11 11l9 9', 'M17 17l2-2'])
export const RovelMonitor = icon('rovel-monitor', ['M3 4h18v12H3z', 'M8 20h8', 'M12 16v4'])
export const RovelMoon = icon('rovel-moon', ['M20 14A8 8 0 1 1 10 4a6 6 0 0 0 10 10z'])
export const RovelSunny = icon('rovel-sunny', ['M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8', 'M12 2v2', 'M12 20v2', 'M2 12h2', 'M20 12h2', 'M5 5l1.5 1.5', 'M17.5 17.5L19 19', 'M5 19l1.5-1.5', 'M17.5 6.5L19 5'])
export const RovelBrush = icon('rovel-brush', ['M14 4l6 6l-8 8l-6-6z', 'M6 12l-3 8l8-3'])
export const RovelMinimise = icon('rovel-minimise', ['M6 12h12'])
export const RovelMaximise = icon('rovel-maximise', ['M6 6h12v12H6z'])
export const RovelRestore = icon('rovel-restore', ['M8 8h10v10H8z', 'M6 16V6h10'])
export const RovelFullScreen = icon('rovel-full-screen', ['M4 9V4h5', 'M20 9V4h-5', 'M4 15v5h5', 'M20 15v5h-5'])
export const RovelExitFullScreen = icon('rovel-exit-full-screen', ['M9 4v5H4', 'M15 4v5h5', 'M9 20v-5H4', 'M15 20v-5h5'])
export const RovelQuestion = icon('rovel-question', ['M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18', 'M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7', 'M12 17h.01'])
