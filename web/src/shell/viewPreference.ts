// How each list lays out its items (cards, compact rows, tree), remembered per page and per world.
import { LocalPreferences, localPreferences } from '../store/localPreferences';

export type ViewMode = 'card' | 'compact' | 'tree' | 'list';

/** The pages whose layout is remembered, with their allowed modes; the first mode is the default. */
export const VIEW_PAGES = {
  worldList: { page: 'world-list', modes: ['card', 'compact'] },
  moduleList: { page: 'module-list', modes: ['card', 'compact', 'tree'] },
  entryList: { page: 'entry-list', modes: ['card', 'compact'] },
} as const;

/** "lorekeep:view-preference:{scope|global}:{page}"; the scope (a world id) is trimmed. */
export function viewPreferenceKey(page: string, scope?: string | null): string {
  const trimmed = scope?.trim();
  return `lorekeep:view-preference:${trimmed ? trimmed : 'global'}:${page}`;
}

/** The stored mode when it is one of the allowed ones, else the default. */
export function readViewPreference<M extends string = ViewMode>(
  page: string,
  scope?: string | null,
  fallback: M = 'card' as M,
  allowed: readonly M[] = ['card', 'compact', 'list'] as unknown as M[],
  prefs: LocalPreferences = localPreferences,
): M {
  const stored = prefs.getString(viewPreferenceKey(page, scope), '');
  return (allowed as readonly string[]).includes(stored) ? (stored as M) : fallback;
}

export function writeViewPreference(
  page: string,
  scope: string | null | undefined,
  mode: string,
  prefs: LocalPreferences = localPreferences,
): void {
  prefs.setString(viewPreferenceKey(page, scope), mode);
}
