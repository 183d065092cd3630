import { describe, expect, it } from 'vitest';
import { activeSection, navItemHref, visibleNavItems, type NavWorldFacts } from './navigation';

const allOn = (key: string) => key !== 'nothing';
const facts = (over: Partial<NavWorldFacts> = {}): NavWorldFacts => ({
  isFeatureEnabled: allOn,
  hasCharacterEntry: false,
  ...over,
});

describe('activeSection', () => {
  it.each([
    { path: '/world/w1', search: '', want: 'dashboard' },
    { path: '/world/w1/', search: '', want: 'dashboard' },
    { path: '/world/w1/entries', search: '', want: 'entries' },
    { path: '/world/w1/entries/e1', search: '', want: 'entries' },
    { path: '/world/w1/entries', search: '?moduleId=law1', want: 'law' },
    { path: '/world/w1/entries', search: '?moduleId=other', want: 'entries' },
    { path: '/world/w1/modules/m1/schema', search: '', want: 'modules' },
    { path: '/world/w1/map/m1/edit', search: '', want: 'map' },
    { path: '/world/w1/first-role', search: '', want: 'first-role' },
    { path: '/world/w1/unknown', search: '', want: 'dashboard' },
  ])('$path$search → $want', ({ path, search, want }) => {
    expect(activeSection(path, search, facts({ lawModuleId: 'law1' }))).toBe(want);
  });

  it('the law module counts as entries while the law feature is off', () => {
    const off = (key: string) => key !== 'law';
    expect(activeSection('/world/w1/entries', '?moduleId=law1', { isFeatureEnabled: off, lawModuleId: 'law1' })).toBe('entries');
  });
});

describe('visibleNavItems', () => {
  const sections = (f: NavWorldFacts) => visibleNavItems(f).map((i) => i.section);

  it('shows feature items only while their feature is on', () => {
    const noMap = sections(facts({ isFeatureEnabled: (k) => k !== 'map' && k !== 'timeline' }));
    expect(noMap).not.toContain('map');
    expect(noMap).not.toContain('timeline');
    expect(noMap).toContain('relations');
    expect(noMap).toContain('settings');
  });

  it('drops the first-role item once the character module has an entry', () => {
    expect(sections(facts())).toContain('first-role');
    expect(sections(facts({ hasCharacterEntry: true }))).not.toContain('first-role');
  });

  it('adds the law item last, linking to its module, only with the module and the feature', () => {
    const withLaw = visibleNavItems(facts({ lawModuleId: 'law 1' }));
    const law = withLaw[withLaw.length - 1];
    expect(law.section).toBe('law');
    expect(navItemHref('w1', law)).toBe('/world/w1/entries?moduleId=law+1');
    expect(sections(facts())).not.toContain('law');
    expect(sections(facts({ lawModuleId: 'l', isFeatureEnabled: (k) => k !== 'law' }))).not.toContain('law');
  });
});
