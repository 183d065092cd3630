// Fingerprints of the workspace copy, the same sums the core sends with every reload: when the copy
// and the core disagree after a partial reload, a change slipped past the events and the whole
// snapshot is loaded again.
import type { Entry, Relation } from '../store/records';

const encoder = new TextEncoder();

/** FNV-1a, 32 bit, over the UTF-8 bytes. */
export function fnv1a32(text: string): number {
  let hash = 0x811c9dc5;
  for (const byte of encoder.encode(text)) {
    hash ^= byte;
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash >>> 0;
}

// Records are replaced, never mutated, so a record's hash can be kept with it.
const entryHashes = new WeakMap<Entry, number>();

function entryHash(entry: Entry): number {
  let hash = entryHashes.get(entry);
  if (hash === undefined) {
    const updatedAt = typeof entry.updatedAt === 'string' ? entry.updatedAt : '';
    const sortOrder = typeof entry.sortOrder === 'number' ? String(entry.sortOrder) : '';
    hash = fnv1a32(`${entry.id}\n${updatedAt}\n${sortOrder}`);
    entryHashes.set(entry, hash);
  }
  return hash;
}

export function entryFingerprint(entries: readonly Entry[]): number {
  let sum = 0;
  for (const e of entries) sum = (sum + entryHash(e)) >>> 0;
  return sum;
}

export function relationFingerprint(relations: readonly Relation[]): number {
  let sum = 0;
  for (const r of relations) sum = (sum + fnv1a32(r.id)) >>> 0;
  return sum;
}
