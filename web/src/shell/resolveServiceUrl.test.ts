import { describe, expect, it } from 'vitest';
import type { DesktopBridge } from './desktopRuntimeBridge';
import { resolveServiceUrl } from './resolveServiceUrl';

const desktop = (siteOrigin: string): DesktopBridge => ({ invoke: async () => null, siteOrigin });

describe('resolveServiceUrl', () => {
  const cases: { name: string; path: string; bridge: DesktopBridge | undefined; want: string }[] = [
    { name: 'browser keeps the api path', path: '/api', bridge: undefined, want: '/api' },
    { name: 'browser keeps a model path', path: '/local-llm/models', bridge: undefined, want: '/local-llm/models' },
    { name: 'browser keeps a relative path', path: 'desktop/latest.json', bridge: undefined, want: 'desktop/latest.json' },
    { name: 'desktop api', path: '/api', bridge: desktop('https://site.test'), want: 'https://site.test/api' },
    {
      name: 'desktop model libraries',
      path: '/local-llm/model-libs',
      bridge: desktop('https://site.test'),
      want: 'https://site.test/local-llm/model-libs',
    },
    {
      name: 'desktop adds the leading slash',
      path: 'desktop/latest.json',
      bridge: desktop('https://site.test'),
      want: 'https://site.test/desktop/latest.json',
    },
    {
      name: 'desktop origin with a trailing slash',
      path: '/api',
      bridge: desktop('https://site.test/'),
      want: 'https://site.test/api',
    },
    {
      name: 'desktop loopback stand-in',
      path: '/desktop/latest.json',
      bridge: desktop('http://127.0.0.1:8123'),
      want: 'http://127.0.0.1:8123/desktop/latest.json',
    },
    {
      name: 'desktop keeps an absolute https address',
      path: 'https://cdn.test/x.json',
      bridge: desktop('https://site.test'),
      want: 'https://cdn.test/x.json',
    },
    {
      name: 'desktop keeps an absolute http address',
      path: 'http://127.0.0.1:9/x',
      bridge: desktop('https://site.test'),
      want: 'http://127.0.0.1:9/x',
    },
  ];
  for (const c of cases) {
    it(c.name, () => {
      expect(resolveServiceUrl(c.path, c.bridge)).toBe(c.want);
    });
  }

  it('reads the bridge from the page when none is given', () => {
    expect(resolveServiceUrl('/api')).toBe('/api');
    window.__LOREKEEP_DESKTOP__ = desktop('https://site.test');
    try {
      expect(resolveServiceUrl('/api')).toBe('https://site.test/api');
    } finally {
      delete window.__LOREKEEP_DESKTOP__;
    }
  });
});
