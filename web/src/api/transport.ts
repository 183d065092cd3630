// The one place that talks to the server: POST /rpc/<service>.<operation> with named arguments and
// the session token as a header (never a cookie: cookies are not bound to a port).
import { sessionToken } from './sessionToken';

/** An error answered by the core: `code` is the upper-case code, `message` the system's own text. */
export class RpcError extends Error {
  readonly code: string;
  readonly status: number;

  constructor(code: string, message: string, status: number) {
    super(message);
    this.name = 'RpcError';
    this.code = code;
    this.status = status;
  }
}

type Envelope<T> = { result: T } | { error: { code: string; message: string } };

/** How a call is sent. `keepalive` lets the request outlive the page (drafts written on page-hide). */
export interface CallOptions {
  keepalive?: boolean;
}

/** Calls one operation; resolves with its result or rejects with an RpcError. */
export async function call<T>(operation: string, args: object, options: CallOptions = {}): Promise<T> {
  let response: Response;
  try {
    response = await fetch(`/rpc/${operation}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...sessionToken.headers() },
      body: JSON.stringify(args),
      ...(options.keepalive ? { keepalive: true } : {}),
    });
  } catch (cause) {
    throw new RpcError('NETWORK', `无法连接本地服务：${String(cause)}`, 0);
  }
  let envelope: Envelope<T>;
  try {
    envelope = (await response.json()) as Envelope<T>;
  } catch {
    throw new RpcError('BAD_RESPONSE', `本地服务返回了无法识别的内容（${response.status}）`, response.status);
  }
  if ('error' in envelope) {
    throw new RpcError(envelope.error.code, envelope.error.message, response.status);
  }
  return envelope.result;
}
