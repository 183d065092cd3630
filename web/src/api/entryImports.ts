// Entry files: the file goes to the core as its own body (the page never reads it) and comes back as
// the core's preview under an id; confirming sends only that id, and the answer is one JSON line per
// step, so the page can show how many entries are done while the core writes them.
import type { EntryImportPreview, EntryImportResult } from '../worlds/settings/types';
import { sessionToken } from './sessionToken';
import { RpcError } from './transport';
import type { TransferProgress } from './worldPackages';

/** The largest file the core takes; a larger one is refused before it is sent. */
export const MAX_ENTRY_FILE_BYTES = 64 * 1024 * 1024;

export interface ImportProgress {
  done: number;
  total: number;
}

type Envelope<T> = { result?: T; error?: { code: string; message: string } };

function unreadable(status: number): RpcError {
  return new RpcError('BAD_RESPONSE', `本地服务返回了无法识别的内容（${status}）`, status);
}

/** Uploads the file for a preview into the module, reporting the bytes sent. */
export function previewEntryFile(
  worldId: string,
  moduleId: string,
  file: Blob & { name?: string },
  onProgress: (progress: TransferProgress) => void = () => undefined,
): Promise<EntryImportPreview> {
  if (file.size > MAX_ENTRY_FILE_BYTES) {
    return Promise.reject(new RpcError('ENTRY_FILE_TOO_LARGE', 'The entry file is larger than 64 MB.', 413));
  }
  return new Promise((resolve, reject) => {
    const query = new URLSearchParams({ worldId, moduleId, fileName: file.name ?? '' });
    const request = new XMLHttpRequest();
    request.open('POST', `/rpc/entry-imports/preview?${query.toString()}`);
    request.setRequestHeader('Content-Type', 'application/json');
    for (const [name, value] of Object.entries(sessionToken.headers())) request.setRequestHeader(name, value);
    request.upload.onprogress = (event) => onProgress({ loaded: event.loaded, total: event.lengthComputable ? event.total : undefined });
    request.onerror = () => reject(new RpcError('NETWORK', `无法连接本地服务：${request.statusText || 'network error'}`, 0));
    request.onload = () => {
      let body: Envelope<EntryImportPreview> = {};
      try {
        body = JSON.parse(request.responseText) as typeof body;
      } catch {
        // Handled below as an answer that cannot be read.
      }
      if (request.status === 200 && body.result) resolve(body.result);
      else if (body.error) reject(new RpcError(body.error.code, body.error.message, request.status));
      else reject(unreadable(request.status));
    };
    request.send(file);
  });
}

async function post(body: object): Promise<Response> {
  try {
    return await fetch('/rpc/entry-imports/confirm', {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', ...sessionToken.headers() },
      body: JSON.stringify(body),
    });
  } catch (cause) {
    throw new RpcError('NETWORK', `无法连接本地服务：${String(cause)}`, 0);
  }
}

/** Writes the previewed entries, reporting the entries done of the total as the core reports them. */
export async function confirmEntryImport(
  previewId: string,
  onProgress: (progress: ImportProgress) => void = () => undefined,
): Promise<EntryImportResult> {
  const response = await post({ previewId });
  if (!response.ok || !response.body) throw unreadable(response.status);
  const reader = response.body.pipeThrough(new TextDecoderStream()).getReader();
  let buffer = '';
  for (;;) {
    const { done, value } = await reader.read();
    if (value) buffer += value;
    let newline: number;
    while ((newline = buffer.indexOf('\n')) >= 0) {
      const line = buffer.slice(0, newline);
      buffer = buffer.slice(newline + 1);
      if (!line.trim()) continue;
      const message = JSON.parse(line) as Envelope<EntryImportResult> & { progress?: ImportProgress };
      if (message.progress) onProgress(message.progress);
      else if (message.result) return message.result;
      else if (message.error) throw new RpcError(message.error.code, message.error.message, response.status);
    }
    if (done) break;
  }
  throw unreadable(response.status);
}

/** Lets the core forget a preview the user closed without importing. */
export async function discardEntryPreview(previewId: string): Promise<void> {
  try {
    await post({ previewId, discard: true });
  } catch {
    // The preview expires on its own.
  }
}
