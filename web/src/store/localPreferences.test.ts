import { beforeEach, describe, expect, it } from 'vitest';
import { LocalPreferences } from './localPreferences';

describe('LocalPreferences', () => {
  beforeEach(() => window.localStorage.clear());

  it.each([
    { name: 'missing string', stored: null, read: (p: LocalPreferences) => p.getString('k', 'fb'), want: 'fb' },
    { name: 'empty string is a value', stored: '', read: (p: LocalPreferences) => p.getString('k', 'fb'), want: '' },
    { name: 'boolean true', stored: 'true', read: (p: LocalPreferences) => p.getBoolean('k', false), want: true },
    { name: 'boolean false', stored: 'false', read: (p: LocalPreferences) => p.getBoolean('k', true), want: false },
    { name: 'boolean other text', stored: 'TRUE', read: (p: LocalPreferences) => p.getBoolean('k', false), want: false },
    { name: 'boolean missing', stored: null, read: (p: LocalPreferences) => p.getBoolean('k', true), want: true },
    { name: 'json value', stored: '{"a":[1,2]}', read: (p: LocalPreferences) => p.getJson('k', {}), want: { a: [1, 2] } },
    { name: 'json empty', stored: '', read: (p: LocalPreferences) => p.getJson('k', ['fb']), want: ['fb'] },
    { name: 'json broken', stored: '{a:', read: (p: LocalPreferences) => p.getJson('k', 7), want: 7 },
    { name: 'json missing', stored: null, read: (p: LocalPreferences) => p.getJson('k', null), want: null },
  ])('reads $name', ({ stored, read, want }) => {
    if (stored !== null) window.localStorage.setItem('k', stored);
    expect(read(new LocalPreferences())).toEqual(want);
  });

  it('writes strings, booleans and JSON and removes keys', () => {
    const p = new LocalPreferences();
    p.setString('lorekeep:s', 'x');
    p.setBoolean('lorekeep:b', true);
    p.setJson('lorekeep:j', { n: 1 });
    expect(window.localStorage.getItem('lorekeep:s')).toBe('x');
    expect(window.localStorage.getItem('lorekeep:b')).toBe('true');
    expect(window.localStorage.getItem('lorekeep:j')).toBe('{"n":1}');
    p.remove('lorekeep:s');
    expect(window.localStorage.getItem('lorekeep:s')).toBeNull();
  });

  it('falls back and skips writes when storage is missing or throws', () => {
    const missing = new LocalPreferences(() => undefined);
    expect(missing.getString('k', 'fb')).toBe('fb');
    missing.setString('k', 'v');

    const throwing: Storage = {
      length: 0,
      clear: () => {},
      key: () => null,
      getItem: () => {
        throw new Error('SecurityError');
      },
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
      removeItem: () => {
        throw new Error('SecurityError');
      },
    };
    const broken = new LocalPreferences(() => throwing);
    expect(broken.getBoolean('k', true)).toBe(true);
    expect(broken.getJson('k', [1])).toEqual([1]);
    expect(() => broken.setJson('k', { a: 1 })).not.toThrow();
    expect(() => broken.remove('k')).not.toThrow();

    const denied = new LocalPreferences(() => {
      throw new Error('access denied');
    });
    expect(denied.getString('k')).toBe('');
    expect(() => denied.setBoolean('k', true)).not.toThrow();
  });

  it('swallows a value that cannot be serialised', () => {
    const p = new LocalPreferences();
    const cyclic: Record<string, unknown> = {};
    cyclic.self = cyclic;
    expect(() => p.setJson('lorekeep:c', cyclic)).not.toThrow();
    expect(window.localStorage.getItem('lorekeep:c')).toBeNull();
  });
});
