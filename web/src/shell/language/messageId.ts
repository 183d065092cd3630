// Stable message identifiers: "lk_" + FNV-1a (32-bit, over UTF-16 code units) in base 36.
export function messageId(source: string): string {
  let hash = 2166136261;
  for (let i = 0; i < source.length; i++) {
    hash ^= source.charCodeAt(i);
    hash = Math.imul(hash, 16777619) >>> 0;
  }
  return `lk_${(hash >>> 0).toString(36)}`;
}
