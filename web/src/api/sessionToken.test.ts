import { beforeEach, describe, expect, it } from 'vitest';
import { LocalPreferences } from '../store/localPreferences';
import { SESSION_TOKEN_KEY, SessionToken, type AddressSource } from './sessionToken';

const A = 'a'.repeat(48);
const B = '0123456789abcdef'.repeat(3);

/** An address bar: replaceState rewrites it and is logged. */
function addressBar(href: string, state: unknown = { idx: 0 }) {
  const calls: { state: unknown; url: string }[] = [];
  const source: AddressSource = {
    location: { href },
    history: {
      state,
      replaceState: (s: unknown, _title: string, url?: string | URL | null) => {
        calls.push({ state: s, url: String(url) });
        source.location = { href: new URL(String(url), href).href };
      },
    },
  };
  return { source, calls };
}

describe('SessionToken', () => {
  beforeEach(() => window.localStorage.clear());

  it.each([
    { name: 'no token anywhere', href: 'http://127.0.0.1:5/app', stored: null, want: '', address: null },
    { name: 'the stored token when the address has none', href: 'http://127.0.0.1:5/app', stored: A, want: A, address: null },
    { name: 'the address token when none is stored', href: `http://127.0.0.1:5/?token=${A}`, stored: null, want: A, address: '/' },
    { name: 'the address over a different stored token', href: `http://127.0.0.1:5/?token=${B}`, stored: A, want: B, address: '/' },
    {
      name: 'path, other parameters and hash kept',
      href: `http://127.0.0.1:5/world/w1/modules?x=1&token=${A}&y=%E4%B8%96#module-fields`,
      stored: null,
      want: A,
      address: '/world/w1/modules?x=1&y=%E4%B8%96#module-fields',
    },
    { name: 'an empty token is dropped from the address', href: 'http://127.0.0.1:5/app?token=', stored: A, want: A, address: '/app' },
    { name: 'a short token is not one', href: 'http://127.0.0.1:5/?token=abc', stored: A, want: A, address: '/' },
    {
      name: 'a token with a line break never reaches a header',
      href: `http://127.0.0.1:5/?token=${A}%0D%0AX-Other:%201`,
      stored: null,
      want: '',
      address: '/',
    },
    { name: 'an over-long token is not one', href: `http://127.0.0.1:5/?token=${'f'.repeat(300)}`, stored: null, want: '', address: '/' },
    { name: 'a malformed stored token is not sent', href: 'http://127.0.0.1:5/app', stored: 'x y', want: '', address: null },
  ])('uses $name', ({ href, stored, want, address }) => {
    if (stored !== null) window.localStorage.setItem(SESSION_TOKEN_KEY, stored);
    const bar = addressBar(href);
    const token = new SessionToken(new LocalPreferences(), () => bar.source);
    expect(token.current()).toBe(want);
    expect(token.headers()).toEqual(want ? { 'X-Lorekeep-Token': want } : {});
    expect(bar.calls.map((c) => c.url)).toEqual(address === null ? [] : [address]);
    if (want) expect(window.localStorage.getItem(SESSION_TOKEN_KEY)).toBe(want);
  });

  it('keeps the history entry state when it cleans the address, and cleans it once', () => {
    const bar = addressBar(`http://127.0.0.1:5/app?token=${A}`, { usr: null, key: 'k1', idx: 3 });
    const token = new SessionToken(new LocalPreferences(), () => bar.source);
    token.adoptFromAddress();
    token.adoptFromAddress();
    token.current();
    expect(bar.calls).toEqual([{ state: { usr: null, key: 'k1', idx: 3 }, url: '/app' }]);
  });

  it('a later tab of the origin, opened without a token, uses the one the first tab kept', () => {
    const first = new SessionToken(new LocalPreferences(), () => addressBar(`http://127.0.0.1:5/?token=${A}`).source);
    expect(first.current()).toBe(A);
    const later = new SessionToken(new LocalPreferences(), () => addressBar('http://127.0.0.1:5/app').source);
    expect(later.current()).toBe(A);
    // A third tab opened with a new token: both earlier tabs send it from then on.
    const renewed = new SessionToken(new LocalPreferences(), () => addressBar(`http://127.0.0.1:5/?token=${B}`).source);
    expect(renewed.current()).toBe(B);
    expect(first.current()).toBe(B);
    expect(later.current()).toBe(B);
  });

  it('keeps the address token for the page when storage refuses it', () => {
    window.localStorage.setItem(SESSION_TOKEN_KEY, A);
    const refusing: Storage = {
      ...window.localStorage,
      length: 1,
      getItem: (key: string) => window.localStorage.getItem(key),
      setItem: () => {
        throw new DOMException('full', 'QuotaExceededError');
      },
      removeItem: () => undefined,
      clear: () => undefined,
      key: () => null,
    };
    const token = new SessionToken(new LocalPreferences(() => refusing), () => addressBar(`http://127.0.0.1:5/?token=${B}`).source);
    expect(token.current()).toBe(B);
  });

  it('works where there is no window', () => {
    const token = new SessionToken(new LocalPreferences(() => undefined), () => undefined);
    expect(token.current()).toBe('');
    expect(token.headers()).toEqual({});
  });
});
