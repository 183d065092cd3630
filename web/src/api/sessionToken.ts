// The session token the local server printed with its address: taken from the address once, kept in
// the origin's storage and handed to every request as a header.
import { LocalPreferences, localPreferences } from '../store/localPreferences';

export const SESSION_TOKEN_KEY = 'lorekeep:session-token';
export const TOKEN_HEADER = 'X-Lorekeep-Token';
const TOKEN_PARAM = 'token';

// The server's tokens are hex; anything else in the address is not one and must never reach a header
// (a header value with a line break would make every request throw).
const TOKEN_SHAPE = /^[0-9A-Za-z_-]{16,256}$/;

export function isTokenShaped(value: string): boolean {
  return TOKEN_SHAPE.test(value);
}

/** What the page needs of its window; tests hand in their own. */
export interface AddressSource {
  location: Pick<Location, 'href'>;
  history: Pick<History, 'state' | 'replaceState'>;
}

export class SessionToken {
  // Where storage is disabled or full, the token from the address lives as long as the page does.
  private memory = '';
  private adopted = false;

  constructor(
    private readonly preferences: LocalPreferences = localPreferences,
    private readonly address: () => AddressSource | undefined = () => (typeof window === 'undefined' ? undefined : window),
  ) {}

  /**
   * Takes the token out of the address, once per page: a well-formed one replaces the stored one (the
   * address is newer: the server may have been given a new token), and the address is rewritten
   * without it, keeping the path, the other parameters and the hash.
   */
  adoptFromAddress(): void {
    if (this.adopted) return;
    this.adopted = true;
    const source = this.address();
    if (!source) return;
    let url: URL;
    try {
      url = new URL(source.location.href);
    } catch {
      return;
    }
    if (!url.searchParams.has(TOKEN_PARAM)) return;
    const candidate = url.searchParams.get(TOKEN_PARAM) ?? '';
    if (isTokenShaped(candidate)) this.store(candidate);
    url.searchParams.delete(TOKEN_PARAM);
    try {
      source.history.replaceState(source.history.state, '', url.pathname + url.search + url.hash);
    } catch (error) {
      console.warn('[SessionToken] could not clean the address:', error);
    }
  }

  /** The token to send, read afresh so that a token another tab adopted is used here too; "" when none. */
  current(): string {
    this.adoptFromAddress();
    if (this.memory) return this.memory;
    const stored = this.preferences.getString(SESSION_TOKEN_KEY, '');
    return isTokenShaped(stored) ? stored : '';
  }

  /** The header that carries the token; empty when there is no token. */
  headers(): Record<string, string> {
    const token = this.current();
    return token ? { [TOKEN_HEADER]: token } : {};
  }

  private store(token: string): void {
    this.preferences.setString(SESSION_TOKEN_KEY, token);
    // Kept in memory only when storage did not take it, so that storage (shared by the origin's tabs)
    // stays the one source otherwise.
    this.memory = this.preferences.getString(SESSION_TOKEN_KEY, '') === token ? '' : token;
  }
}

export const sessionToken = new SessionToken();
