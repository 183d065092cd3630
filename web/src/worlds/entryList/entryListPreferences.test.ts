import { beforeEach, describe, expect, it } from 'vitest';
import { LocalPreferences } from '../../store/localPreferences';
import { readSortMode, readStructureMode, sortModeKey, structureModeKey, writeSortMode, writeStructureMode } from './entryListPreferences';

describe('entry list preferences', () => {
  const prefs = new LocalPreferences();
  beforeEach(() => window.localStorage.clear());

  it.each([
    { stored: null, want: 'updated' },
    { stored: 'custom', want: 'custom' },
    { stored: 'title', want: 'title' },
    { stored: 'TITLE', want: 'updated' },
    { stored: '', want: 'updated' },
  ])('reads the sort mode $stored as $want', ({ stored, want }) => {
    if (stored !== null) window.localStorage.setItem(sortModeKey('w1'), stored);
    expect(readSortMode('w1', prefs)).toBe(want);
  });

  it('keeps the sort mode per world', () => {
    writeSortMode('w1', 'custom', prefs);
    expect(window.localStorage.getItem('lorekeep:entry-list-sort-mode:w1')).toBe('custom');
    expect(readSortMode('w2', prefs)).toBe('updated');
  });

  it.each([
    { name: 'no module', moduleId: '', stored: 'tree', hasTree: true, want: 'flat' },
    { name: 'stored tree', moduleId: 'm1', stored: 'tree', hasTree: false, want: 'tree' },
    { name: 'stored flat over folders', moduleId: 'm1', stored: 'flat', hasTree: true, want: 'flat' },
    { name: 'nothing stored, folders', moduleId: 'm1', stored: null, hasTree: true, want: 'tree' },
    { name: 'nothing stored, no folders', moduleId: 'm1', stored: null, hasTree: false, want: 'flat' },
    { name: 'odd value stored', moduleId: 'm1', stored: 'grid', hasTree: false, want: 'flat' },
  ])('structure: $name', ({ moduleId, stored, hasTree, want }) => {
    if (stored !== null && moduleId) window.localStorage.setItem(structureModeKey('w1', moduleId), stored);
    expect(readStructureMode('w1', moduleId, hasTree, prefs)).toBe(want);
  });

  it('stores the structure per world and module, never without a module', () => {
    expect(writeStructureMode('w1', 'm1', 'tree', prefs)).toBe('tree');
    expect(window.localStorage.getItem('lorekeep:entry-structure-view-mode:w1:m1')).toBe('tree');
    expect(writeStructureMode('w1', null, 'tree', prefs)).toBe('flat');
    expect(window.localStorage.length).toBe(1);
  });
});
