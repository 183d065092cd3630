// The typed client: pages import services from here and never call fetch themselves.
export * from './generated/rpc';
export { RpcError } from './transport';
export type * from './types';
