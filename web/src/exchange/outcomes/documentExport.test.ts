import { describe, expect, it, vi } from 'vitest';
import type { PrintPageTicket } from '../../api/readableDocuments';
import { BLOCKED_WINDOW_NOTICE, isMobileExportEnvironment, openPdfPrintPage, type PrintWindowEffects } from './documentExport';

const ticket: PrintPageTicket = {
  address: '/print-pages/' + 'a'.repeat(64),
  downloadAddress: '/rpc/print-pages/' + 'a'.repeat(64) + '/download',
  pageName: '星海-world-document.pdf',
  fallbackFileName: '星海-world-document.html',
};

describe('isMobileExportEnvironment', () => {
  const desktop = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0 Safari/537.36';
  it.each([
    ['no browser', undefined, false],
    ['desktop, wide', { navigator: { userAgent: desktop }, innerWidth: 1440 }, false],
    ['desktop at exactly 768', { navigator: { userAgent: desktop }, innerWidth: 768 }, false],
    ['desktop, narrow', { navigator: { userAgent: desktop }, innerWidth: 767 }, true],
    ['Android', { navigator: { userAgent: 'Mozilla/5.0 (Linux; Android 14)' }, innerWidth: 1200 }, true],
    ['iPhone', { navigator: { userAgent: 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0)' }, innerWidth: 1200 }, true],
    ['iPad', { navigator: { userAgent: 'Mozilla/5.0 (iPad; CPU OS 17_0)' }, innerWidth: 1200 }, true],
    ['iPod', { navigator: { userAgent: 'Mozilla/5.0 (iPod touch)' }, innerWidth: 1200 }, true],
    ['"mobile" in any letter case', { navigator: { userAgent: 'SomeBrowser mobile/1.0' }, innerWidth: 1200 }, true],
    ['no user agent, wide', { innerWidth: 1024 }, false],
  ])('%s', (_name, env, want) => {
    expect(isMobileExportEnvironment(env)).toBe(want);
  });
});

function effects(opened: Window | null): PrintWindowEffects & { calls: string[] } {
  const calls: string[] = [];
  return {
    calls,
    open: vi.fn((address: string) => {
      calls.push(`open ${address}`);
      return opened;
    }),
    fetchFile: vi.fn(async (t: PrintPageTicket) => {
      calls.push(`fetch ${t.downloadAddress}`);
      return { fileName: t.fallbackFileName, blob: new Blob(['<html></html>'], { type: 'text/html;charset=utf-8' }) };
    }),
    download: vi.fn((file) => calls.push(`download ${file.fileName}`)),
    alert: vi.fn((text: string) => calls.push(`alert ${text}`)),
  };
}

describe('openPdfPrintPage', () => {
  it('opens the kept page in a new window and cuts its opener', async () => {
    const win = { opener: {} } as unknown as Window;
    const e = effects(win);
    await expect(openPdfPrintPage(ticket, e)).resolves.toBe('window');
    expect(e.calls).toEqual([`open ${ticket.address}`]);
    expect(win.opener).toBeNull();
  });

  it('downloads the page and says why when no window opens', async () => {
    const e = effects(null);
    await expect(openPdfPrintPage(ticket, e)).resolves.toBe('download');
    expect(e.calls).toEqual([
      `open ${ticket.address}`,
      `fetch ${ticket.downloadAddress}`,
      'download 星海-world-document.html',
      `alert ${BLOCKED_WINDOW_NOTICE}`,
    ]);
    expect(BLOCKED_WINDOW_NOTICE).toBe(
      '浏览器拦截了新窗口，已改为下载一个可打印 HTML 文件。打开后点击“保存为 PDF”即可。移动端更建议使用 Word 导出。',
    );
  });

  it('a window whose opener cannot be set still counts as opened', async () => {
    const win = {} as Window;
    Object.defineProperty(win, 'opener', {
      set() {
        throw new Error('read-only');
      },
    });
    const e = effects(win);
    await expect(openPdfPrintPage(ticket, e)).resolves.toBe('window');
    expect(e.calls).toEqual([`open ${ticket.address}`]);
  });

  it('a failed fallback download fails the export without the notice', async () => {
    const e = effects(null);
    e.fetchFile = vi.fn(async () => {
      throw new Error('expired');
    });
    await expect(openPdfPrintPage(ticket, e)).rejects.toThrow('expired');
    expect(e.alert).not.toHaveBeenCalled();
  });
});
