// World package files: the backup download and the import of a package file as a new world. They
// travel as their own bodies (a large world's file is tens of megabytes), with the session token as a
// header like every other call.
import { sessionToken } from './sessionToken';
import { RpcError } from './transport';

/** How far a transfer is: bytes so far and the total when it is known. */
export interface TransferProgress {
  loaded: number;
  total?: number;
}

export interface WorldPackageFile {
  fileName: string;
  blob: Blob;
}

/** The core's error in a file route's answer, or a generic one when the answer is not our envelope. */
export async function errorOf(response: Response): Promise<RpcError> {
  try {
    const body = (await response.json()) as { error?: { code: string; message: string } };
    if (body.error) return new RpcError(body.error.code, body.error.message, response.status);
  } catch {
    // An answer that is not our error envelope falls through to the generic error.
  }
  return new RpcError('BAD_RESPONSE', `本地服务返回了无法识别的内容（${response.status}）`, response.status);
}

/** The name in a Content-Disposition's filename* (UTF-8), else the fallback. */
export function fileNameOf(disposition: string | null, fallback: string): string {
  const match = /filename\*=UTF-8''([^;]+)/i.exec(disposition ?? '');
  if (!match) return fallback;
  try {
    return decodeURIComponent(match[1]);
  } catch {
    return fallback;
  }
}

/** The world's backup file "{safe name}-backup.world", read as it arrives. */
export async function fetchWorldPackage(
  worldId: string,
  onProgress: (progress: TransferProgress) => void = () => undefined,
): Promise<WorldPackageFile> {
  let response: Response;
  try {
    response = await fetch(`/rpc/world-packages/${encodeURIComponent(worldId)}`, { headers: sessionToken.headers() });
  } catch (cause) {
    throw new RpcError('NETWORK', `无法连接本地服务：${String(cause)}`, 0);
  }
  if (!response.ok) throw await errorOf(response);
  const fileName = fileNameOf(response.headers.get('Content-Disposition'), 'world-backup.world');
  const total = Number(response.headers.get('Content-Length')) || undefined;
  const type = response.headers.get('Content-Type') ?? 'application/json;charset=utf-8';
  if (!response.body) return { fileName, blob: new Blob([await response.arrayBuffer()], { type }) };
  const reader = response.body.getReader();
  const chunks: Uint8Array[] = [];
  let loaded = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    loaded += value.byteLength;
    onProgress({ loaded, total });
  }
  return { fileName, blob: new Blob(chunks as BlobPart[], { type }) };
}

/**
 * Stores the package file's text as a new world and resolves with its id. The upload reports its
 * progress; the answer comes once the whole world is written (or nothing of it is).
 */
export function importWorldPackage(
  text: string,
  onProgress: (progress: TransferProgress) => void = () => undefined,
): Promise<string> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('POST', '/rpc/world-packages/import');
    request.setRequestHeader('Content-Type', 'application/json');
    for (const [name, value] of Object.entries(sessionToken.headers())) request.setRequestHeader(name, value);
    request.upload.onprogress = (event) => onProgress({ loaded: event.loaded, total: event.lengthComputable ? event.total : undefined });
    request.onerror = () => reject(new RpcError('NETWORK', `无法连接本地服务：${request.statusText || 'network error'}`, 0));
    request.onload = () => {
      let body: { result?: { worldId: string }; error?: { code: string; message: string } } = {};
      try {
        body = JSON.parse(request.responseText) as typeof body;
      } catch {
        // Handled below as an answer that cannot be read.
      }
      if (request.status === 200 && body.result) resolve(body.result.worldId);
      else if (body.error) reject(new RpcError(body.error.code, body.error.message, request.status));
      else reject(new RpcError('BAD_RESPONSE', `本地服务返回了无法识别的内容（${request.status}）`, request.status));
    };
    request.send(text);
  });
}
