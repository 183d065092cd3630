// The workspace copy's fingerprints use the same FNV-1a sums as the core.
import { describe, expect, it } from 'vitest';
import type { Entry, Relation } from '../store/records';
import { entryFingerprint, fnv1a32, relationFingerprint } from './fingerprint';

describe('fingerprints', () => {
  it.each([
    ['', 0x811c9dc5],
    ['a', 0xe40c292c],
    ['foobar', 0xbf9cf968],
  ])('hash %j like the published FNV-1a vectors', (text, want) => {
    expect(fnv1a32(text)).toBe(want);
  });

  it('hashes UTF-8 bytes, as the core does', () => {
    // "é" is two bytes in UTF-8; hashing UTF-16 units would differ.
    let h = 0x811c9dc5;
    for (const b of [0xc3, 0xa9]) h = Math.imul(h ^ b, 0x01000193) >>> 0;
    expect(fnv1a32('é')).toBe(h);
  });

  it('sums the id, stamp and position of every entry, in any order', () => {
    const a = { id: 'entry_a', updatedAt: '2026-03-01T10:00:00.000Z', sortOrder: 1000 } as Entry;
    const b = { id: 'entry_b', sortOrder: 1500.5 } as Entry;
    const want = (fnv1a32('entry_a\n2026-03-01T10:00:00.000Z\n1000') + fnv1a32('entry_b\n\n1500.5')) >>> 0;
    expect(entryFingerprint([a, b])).toBe(want);
    expect(entryFingerprint([b, a])).toBe(want);
    expect(entryFingerprint([a, { ...b, sortOrder: 2000 }])).not.toBe(want);
    expect(relationFingerprint([{ id: 'rel_1' } as Relation])).toBe(fnv1a32('rel_1'));
  });
});
