import { describe, expect, it } from 'vitest';
import { applyPageMetadata, metadataFor } from './pageMetadata';

describe('metadataFor', () => {
  it.each([
    { path: '/', title: '砚屿｜世界观设定、TRPG跑团与创作资料管理工具', robots: 'index,follow', canonical: 'https://site.test/' },
    { path: '/credits', title: '鸣谢与共创者｜砚屿世界观创作工具', robots: 'index,follow', canonical: 'https://site.test/credits/' },
    { path: '/world/w1/entries', title: '砚屿工作台｜本地世界观资料管理', robots: 'noindex,nofollow', canonical: 'https://site.test/' },
  ])('$path', ({ path, title, robots, canonical }) => {
    const m = metadataFor(path, 'https://site.test');
    expect(m.title).toBe(title);
    expect(m.robots).toBe(robots);
    expect(m.canonical).toBe(canonical);
  });

  it('a route title replaces the title and keeps the rest', () => {
    const m = metadataFor('/app/backups', 'https://site.test', '多设备与备份｜轻量转移与加密云备份｜砚屿');
    expect(m.title).toBe('多设备与备份｜轻量转移与加密云备份｜砚屿');
    expect(m.robots).toBe('noindex,nofollow');
  });

  it('writes title, description, robots and canonical once each', () => {
    applyPageMetadata(metadataFor('/', 'https://site.test'));
    applyPageMetadata(metadataFor('/app', 'https://site.test', '我的世界｜本地世界观创作与管理｜砚屿'));
    expect(document.title).toBe('我的世界｜本地世界观创作与管理｜砚屿');
    expect(document.head.querySelectorAll('meta[name="robots"]')).toHaveLength(1);
    expect(document.head.querySelector('meta[name="robots"]')!.getAttribute('content')).toBe('noindex,nofollow');
    expect(document.head.querySelector('link[rel="canonical"]')!.getAttribute('href')).toBe('https://site.test/');
  });
});
