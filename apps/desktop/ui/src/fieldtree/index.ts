export * from './fieldNode'
export * from './contentFields'
export * from './buildFieldTree'
