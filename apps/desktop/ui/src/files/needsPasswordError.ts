/** An enveloped file that none of the known passwords opens; the shell then asks for a pass code. */
export class NeedsPasswordError extends Error {
  constructor(message = '该文件由其他环境加密导出，需要动态口令') {
    super(message)
    this.name = 'NeedsPasswordError'
  }
}

/** The message for a file written in the environment named `label` (or in an unnamed one). */
export function needsPasswordFor(label: string | null): NeedsPasswordError {
  return label
    ? new NeedsPasswordError(`这份文件由「${label}」环境导出，请在那个环境打开文件后点「复制动态口令」再粘贴`)
    : new NeedsPasswordError()
}
