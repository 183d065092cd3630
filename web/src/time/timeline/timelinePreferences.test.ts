import { beforeEach, describe, expect, it } from 'vitest';
import { DEFAULT_PREFERENCES, readPreferences, writePreferences } from './timelinePreferences';

describe('timeline preferences', () => {
  beforeEach(() => localStorage.clear());

  it('reads the defaults for a world with nothing stored', () => {
    expect(readPreferences('w1')).toEqual(DEFAULT_PREFERENCES);
    expect(DEFAULT_PREFERENCES).toMatchObject({
      viewMode: 'river',
      direction: 'asc',
      laneMode: 'auto',
      compareMode: 'module',
      importanceFilter: 'all',
      highlightOnly: false,
      moduleDisplayMode: 'auto',
      selectedModuleIds: [],
      displayCount: 'auto',
      showHolidays: true,
      showEraBands: true,
    });
  });

  const cases: { name: string; key: string; stored: string; field: string; want: unknown }[] = [
    { name: 'a view mode in its list', key: 'lorekeep:timeline:view-mode:w1', stored: 'chronicle', field: 'viewMode', want: 'chronicle' },
    { name: 'a view mode outside its list', key: 'lorekeep:timeline:view-mode:w1', stored: 'galaxy', field: 'viewMode', want: 'river' },
    { name: 'highlight only on', key: 'lorekeep:timeline:highlight-only:w1', stored: 'true', field: 'highlightOnly', want: true },
    { name: 'a flag that is no boolean', key: 'lorekeep:timeline-show-holidays:w1', stored: 'yes', field: 'showHolidays', want: true },
    { name: 'holidays hidden', key: 'lorekeep:timeline-show-holidays:w1', stored: 'false', field: 'showHolidays', want: false },
    { name: 'a display count', key: 'lorekeep:timeline-display-count:w1', stored: '3', field: 'displayCount', want: '3' },
    { name: 'a display count past four', key: 'lorekeep:timeline-display-count:w1', stored: '5', field: 'displayCount', want: 'auto' },
    {
      name: 'module ids with non-texts dropped',
      key: 'lorekeep:timeline:selected-module-ids:w1',
      stored: '["m1", 2, "m2", null]',
      field: 'selectedModuleIds',
      want: ['m1', 'm2'],
    },
    { name: 'module ids that are no JSON', key: 'lorekeep:timeline:selected-module-ids:w1', stored: '[m1', field: 'selectedModuleIds', want: [] },
  ];
  for (const c of cases) {
    it(`reads ${c.name}`, () => {
      localStorage.setItem(c.key, c.stored);
      expect((readPreferences('w1') as unknown as Record<string, unknown>)[c.field]).toEqual(c.want);
      expect((readPreferences('w2') as unknown as Record<string, unknown>)[c.field]).toEqual(
        (DEFAULT_PREFERENCES as unknown as Record<string, unknown>)[c.field],
      );
    });
  }

  it('stores each changed setting at once under its own key and nothing else', () => {
    writePreferences('w1', { direction: 'desc', selectedModuleIds: ['m1'], showEraBands: false });
    expect(localStorage.getItem('lorekeep:timeline:direction:w1')).toBe('desc');
    expect(localStorage.getItem('lorekeep:timeline:selected-module-ids:w1')).toBe('["m1"]');
    expect(localStorage.getItem('lorekeep:timeline-show-era-bands:w1')).toBe('false');
    expect(localStorage.length).toBe(3);
    expect(readPreferences('w1')).toMatchObject({ direction: 'desc', selectedModuleIds: ['m1'], showEraBands: false });
  });
});
