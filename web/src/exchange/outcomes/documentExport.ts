// The world output service's side of the dossier: whether the screen is phone-sized, and the print
// page opened in a new window, with the download instead when no window opens.
import { fetchPrintPageFile, type PrintPageTicket } from '../../api/readableDocuments';
import type { WorldPackageFile } from '../../api/worldPackages';
import { languageService } from '../../shell/language/languageService';
import { DialogService } from '../../store/dialogService';
import { downloadBlob } from '../../store/downloads';

export const BLOCKED_WINDOW_NOTICE =
  '浏览器拦截了新窗口，已改为下载一个可打印 HTML 文件。打开后点击“保存为 PDF”即可。移动端更建议使用 Word 导出。';

/** What the check reads of the browser; absent where there is none. */
export interface ScreenFacts {
  navigator?: { userAgent?: string };
  innerWidth?: number;
}

/** A phone or tablet by its user agent, or any window narrower than 768 pixels. */
export function isMobileExportEnvironment(
  env: ScreenFacts | undefined = typeof window === 'undefined' ? undefined : window,
): boolean {
  if (!env) return false;
  if (/Android|iPhone|iPad|iPod|Mobile/i.test(env.navigator?.userAgent ?? '')) return true;
  return typeof env.innerWidth === 'number' && env.innerWidth < 768;
}

/** The browser's parts the print page needs; tests hand in their own. */
export interface PrintWindowEffects {
  open(address: string): Window | null;
  fetchFile(ticket: PrintPageTicket): Promise<WorldPackageFile>;
  download(file: WorldPackageFile): void;
  alert(text: string): void;
}

const browserEffects: PrintWindowEffects = {
  // No feature string: with "noopener" the call always answers null, and every export would look
  // blocked. The page's address sends no referrer (the server's policy), and the opener is cut below.
  open: (address) => window.open(address, '_blank'),
  fetchFile: fetchPrintPageFile,
  download: (file) => downloadBlob(file.blob, file.fileName),
  alert: (text) => DialogService.alert(languageService.translate(text)),
};

/**
 * Opens the kept print page in a new window. Only a window that really failed to open leads to the
 * download of the same page as "…-world-document.html" and the notice why.
 */
export async function openPdfPrintPage(
  ticket: PrintPageTicket,
  effects: PrintWindowEffects = browserEffects,
): Promise<'window' | 'download'> {
  const opened = effects.open(ticket.address);
  if (opened) {
    try {
      opened.opener = null;
    } catch {
      // A window that refuses the assignment has no way back to this page either.
    }
    return 'window';
  }
  effects.download(await effects.fetchFile(ticket));
  effects.alert(BLOCKED_WINDOW_NOTICE);
  return 'download';
}
