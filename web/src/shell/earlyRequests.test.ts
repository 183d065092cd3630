import { afterEach, describe, expect, it, vi } from 'vitest';
import { earlyAnswers } from '../api/earlyAnswers';
import { askForAddress } from './earlyRequests';

describe('askForAddress', () => {
  afterEach(() => vi.restoreAllMocks());

  const cases: { name: string; path: string; search?: string; asked: string[] }[] = [
    { name: 'overview', path: '/world/w1', asked: ['workspace.loadWorld:w1', 'workspace.dashboardView:w1'] },
    { name: 'overview with a trailing slash', path: '/world/w1/', asked: ['workspace.loadWorld:w1', 'workspace.dashboardView:w1'] },
    { name: 'entry list with its filters', path: '/world/w1/entries', search: '?q=%E6%B8%AF&moduleId=m1', asked: ['workspace.loadWorld:w1', 'entryList.query'] },
    { name: 'another workspace page', path: '/world/w1/timeline', asked: ['workspace.loadWorld:w1'] },
    { name: 'an entry in its focus page', path: '/world/w1/entries/e1', asked: ['workspace.loadWorld:w1'] },
    { name: 'a module structure', path: '/world/w1/modules/m1/schema', asked: ['workspace.loadWorld:w1'] },
    { name: 'an encoded world id', path: '/world/%E9%9B%BE%E6%B8%AF', asked: ['workspace.loadWorld:雾港', 'workspace.dashboardView:雾港'] },
    { name: 'the map editor asks its map, keeping no open world', path: '/world/w1/map/m1/edit', asked: ['worldMaps.openMap:w1:m1'] },
    { name: 'an encoded map id', path: '/world/w1/map/%E5%9B%BE/edit/', asked: ['worldMaps.openMap:w1:图'] },
    { name: 'the map index', path: '/world/w1/map', asked: ['workspace.loadWorld:w1'] },
    { name: 'the library', path: '/app', asked: [] },
    { name: 'a broken escape', path: '/world/%E9%9B', asked: [] },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const ask = vi.spyOn(earlyAnswers, 'ask').mockImplementation(() => undefined);
      askForAddress(c.path, c.search ?? '');
      const keys = ask.mock.calls.map(([key]) => (key.startsWith('entryList.query:') ? 'entryList.query' : key));
      expect(keys).toEqual(c.asked);
    });
  }

  it('asks the list the query the page opens with', () => {
    const ask = vi.spyOn(earlyAnswers, 'ask').mockImplementation(() => undefined);
    askForAddress('/world/w1/entries', '?q=%E6%B8%AF&tag=%E9%BE%99');
    const key = ask.mock.calls.find(([k]) => k.startsWith('entryList.query:'))?.[0] ?? '';
    expect(JSON.parse(key.slice('entryList.query:'.length))).toMatchObject({ worldId: 'w1', q: '港', tag: '龙', offset: 0, limit: 100, selectedIds: [] });
  });
});
