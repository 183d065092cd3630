// View preferences: the key per page and scope, and stored values outside the page's modes ignored.
import { describe, expect, it } from 'vitest';
import { LocalPreferences } from '../store/localPreferences';
import { readViewPreference, VIEW_PAGES, viewPreferenceKey, writeViewPreference } from './viewPreference';

function memoryPrefs(): LocalPreferences {
  const map = new Map<string, string>();
  return new LocalPreferences(
    () =>
      ({
        getItem: (k: string) => map.get(k) ?? null,
        setItem: (k: string, v: string) => map.set(k, v),
        removeItem: (k: string) => map.delete(k),
      }) as unknown as Storage,
  );
}

describe('view preferences', () => {
  it.each([
    ['world-list', undefined, 'lorekeep:view-preference:global:world-list'],
    ['world-list', '   ', 'lorekeep:view-preference:global:world-list'],
    ['entry-list', ' world_1 ', 'lorekeep:view-preference:world_1:entry-list'],
  ])('keys %s in scope %j as %s', (page, scope, want) => {
    expect(viewPreferenceKey(page, scope)).toBe(want);
  });

  it.each([
    ['a mode of the page', VIEW_PAGES.moduleList, 'tree', 'tree'],
    ['tree on the entry list', VIEW_PAGES.entryList, 'tree', 'card'],
    ['a misspelt mode', VIEW_PAGES.worldList, 'Compact', 'card'],
    ['compact on the library', VIEW_PAGES.worldList, 'compact', 'compact'],
  ])('reads %s', (_name, page, stored, want) => {
    const prefs = memoryPrefs();
    writeViewPreference(page.page, 'world_1', stored, prefs);
    expect(readViewPreference(page.page, 'world_1', 'card', page.modes, prefs)).toBe(want);
  });

  it('uses the default when nothing is stored and the scopes stay apart', () => {
    const prefs = memoryPrefs();
    writeViewPreference('entry-list', 'world_1', 'compact', prefs);
    expect(readViewPreference('entry-list', 'world_2', 'card', VIEW_PAGES.entryList.modes, prefs)).toBe('card');
    expect(readViewPreference('entry-list', 'world_1', 'card', VIEW_PAGES.entryList.modes, prefs)).toBe('compact');
  });
});
