// Interface preferences in the browser's per-origin key-value storage. Storage may be missing,
// disabled or full: reads then give the fallback and writes do nothing, never an error.

type StorageSource = () => Storage | undefined;

function browserStorage(): Storage | undefined {
  // Touching localStorage itself throws where storage is disabled.
  return typeof window === 'undefined' ? undefined : window.localStorage;
}

export class LocalPreferences {
  constructor(private readonly source: StorageSource = browserStorage) {}

  private read(key: string): string | null {
    try {
      const storage = this.source();
      return storage ? storage.getItem(key) : null;
    } catch {
      return null;
    }
  }

  private write(action: (storage: Storage) => void): void {
    try {
      const storage = this.source();
      if (storage) action(storage);
    } catch {
      // Quota and access errors are not the caller's concern: the preference is simply not kept.
    }
  }

  /** The stored string, or the fallback when the key is missing. */
  getString(key: string, fallback = ''): string {
    const value = this.read(key);
    return value === null ? fallback : value;
  }

  setString(key: string, value: string): void {
    this.write((s) => s.setItem(key, value));
  }

  /** True for a stored "true", false for "false", the fallback for anything else. */
  getBoolean(key: string, fallback = false): boolean {
    const value = this.read(key);
    if (value === 'true') return true;
    if (value === 'false') return false;
    return fallback;
  }

  setBoolean(key: string, value: boolean): void {
    this.setString(key, value ? 'true' : 'false');
  }

  /** The parsed value, or the fallback when the key is missing, empty or not valid JSON. */
  getJson<T>(key: string, fallback: T): T {
    const value = this.read(key);
    if (value === null || value === '') return fallback;
    try {
      return JSON.parse(value) as T;
    } catch {
      return fallback;
    }
  }

  setJson(key: string, value: unknown): void {
    this.write((s) => s.setItem(key, JSON.stringify(value)));
  }

  remove(key: string): void {
    this.write((s) => s.removeItem(key));
  }
}

export const localPreferences = new LocalPreferences();
