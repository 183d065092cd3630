import { afterEach, describe, expect, it } from 'vitest';
import { LocalPreferences } from '../../store/localPreferences';
import { LanguageService } from './languageService';
import { RootTranslator } from './rootTranslator';

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

function setup(html: string) {
  document.body.innerHTML = `<div id="root">${html}</div>`;
  const memory = new Map<string, string>();
  const storage = {
    getItem: (k: string) => memory.get(k) ?? null,
    setItem: (k: string, v: string) => void memory.set(k, v),
    removeItem: (k: string) => void memory.delete(k),
  } as unknown as Storage;
  const service = new LanguageService(new LocalPreferences(() => storage), 'zh-CN');
  const translator = new RootTranslator(document.body, service);
  translator.start();
  return { service, translator, root: document.getElementById('root')! };
}

describe('RootTranslator', () => {
  let stop: (() => void) | undefined;
  afterEach(() => stop?.());

  it('switches every text and attribute to English and restores them exactly', async () => {
    const html =
      '<h1> 世界库 </h1><input placeholder="世界库" value="世界库"><textarea>世界库</textarea>' +
      '<span title="砚屿">页面不存在</span><code>世界库</code><p data-i18n-ignore>世界库</p>';
    const { service, translator, root } = setup(html);
    stop = () => translator.stop();
    const before = root.innerHTML;
    service.setLanguage('en-US');
    await flush();
    expect(root.querySelector('h1')!.textContent).toBe(' World Library ');
    expect(root.querySelector('input')!.getAttribute('placeholder')).toBe('World Library');
    expect(root.querySelector('input')!.value).toBe('世界库');
    expect(root.querySelector('textarea')!.value).toBe('世界库');
    expect(root.querySelector('span')!.getAttribute('title')).toBe('Inkisle');
    expect(root.querySelector('span')!.textContent).toBe('Page Not Found');
    expect(root.querySelector('code')!.textContent).toBe('世界库');
    expect(root.querySelector('p')!.textContent).toBe('世界库');
    service.setLanguage('zh-CN');
    await flush();
    expect(root.innerHTML).toBe(before);
  });

  it('translates what the page adds or changes later, popups outside the root included', async () => {
    const { service, translator, root } = setup('<b>世界库</b>');
    stop = () => translator.stop();
    service.setLanguage('en-US');
    await flush();
    const popup = document.createElement('div');
    popup.textContent = '返回世界库';
    document.body.appendChild(popup);
    root.querySelector('b')!.textContent = '页面不存在';
    await flush();
    expect(popup.textContent).toBe('Back to World Library');
    expect(root.querySelector('b')!.textContent).toBe('Page Not Found');
    service.setLanguage('zh-CN');
    await flush();
    expect(root.querySelector('b')!.textContent).toBe('页面不存在');
    expect(popup.textContent).toBe('返回世界库');
  });
});
