export * from './bindRegistry'
