// The world dossier's deliveries: the Word form as a file, and the print page the core keeps for a
// short while under an address a new window can open without the session token.
import { sessionToken } from './sessionToken';
import { RpcError } from './transport';
import { errorOf, fileNameOf, type WorldPackageFile } from './worldPackages';

/** The core's answer to "make the print page": where it lives and how to download it instead. */
export interface PrintPageTicket {
  /** Same-origin address of the kept page, e.g. "/print-pages/{64 hex}". */
  address: string;
  /** Address of the same page as an .html download (token required). */
  downloadAddress: string;
  pageName: string;
  fallbackFileName: string;
}

async function request(address: string, init: RequestInit = {}): Promise<Response> {
  let response: Response;
  try {
    response = await fetch(address, { ...init, headers: { ...sessionToken.headers(), ...(init.headers ?? {}) } });
  } catch (cause) {
    throw new RpcError('NETWORK', `无法连接本地服务：${String(cause)}`, 0);
  }
  if (!response.ok) throw await errorOf(response);
  return response;
}

async function fileOf(response: Response, fallbackName: string, fallbackType: string): Promise<WorldPackageFile> {
  const fileName = fileNameOf(response.headers.get('Content-Disposition'), fallbackName);
  const type = response.headers.get('Content-Type') ?? fallbackType;
  return { fileName, blob: new Blob([await response.arrayBuffer()], { type }) };
}

/** "{safe name}-world-document.doc" as "application/msword;charset=utf-8". */
export async function fetchWordDocument(worldId: string): Promise<WorldPackageFile> {
  const response = await request(`/rpc/readable-documents/${encodeURIComponent(worldId)}/word`);
  return fileOf(response, 'world-document.doc', 'application/msword;charset=utf-8');
}

/** Makes the print page (printing by itself unless `mobile`) and answers where it is kept. */
export async function preparePrintPage(worldId: string, mobile: boolean): Promise<PrintPageTicket> {
  const response = await request(`/rpc/readable-documents/${encodeURIComponent(worldId)}/print-page`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ mobile }),
  });
  const body = (await response.json()) as { result?: PrintPageTicket };
  if (!body.result) throw new RpcError('BAD_RESPONSE', '本地服务返回了无法识别的内容（200）', 200);
  return body.result;
}

/** The print page as a file to open from disk: "{safe name}-world-document.html". */
export async function fetchPrintPageFile(ticket: PrintPageTicket): Promise<WorldPackageFile> {
  const response = await request(ticket.downloadAddress);
  return fileOf(response, ticket.fallbackFileName, 'text/html;charset=utf-8');
}
