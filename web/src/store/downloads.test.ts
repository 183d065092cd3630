import { afterEach, describe, expect, it, vi } from 'vitest';
import { downloadBlob, downloadText } from './downloads';

describe('downloads', () => {
  afterEach(() => vi.restoreAllMocks());

  function watch() {
    const created: Blob[] = [];
    // jsdom has no object URLs; these stand for the browser's own.
    URL.createObjectURL = vi.fn((b: Blob) => {
      created.push(b);
      return `blob:test/${created.length}`;
    });
    URL.revokeObjectURL = vi.fn();
    const clicks: { href: string; download: string; attached: boolean }[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      clicks.push({ href: this.href, download: this.download, attached: document.body.contains(this) });
    });
    return { created, clicks };
  }

  it('clicks a hidden link, then removes it and revokes the address', () => {
    const { clicks } = watch();
    downloadBlob(new Blob(['x']), '世界-导出.world');
    expect(clicks).toEqual([{ href: 'blob:test/1', download: '世界-导出.world', attached: true }]);
    expect(document.querySelectorAll('a').length).toBe(0);
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:test/1');
  });

  it('downloads text as UTF-8 plain text unless told otherwise', async () => {
    const { created } = watch();
    downloadText('你好', 'a.txt');
    downloadText('{}', 'a.json', 'application/json');
    expect(created[0].type).toBe('text/plain;charset=utf-8');
    expect(await created[0].text()).toBe('你好');
    expect(created[1].type).toBe('application/json');
  });
});
