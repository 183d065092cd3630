// What the library shell shares with the library page: the world search text and requests to open
// the create-world dialog.
import { useSyncExternalStore } from 'react';

type Watcher = () => void;

interface LibraryShellState {
  search: string;
  /**
   * Set by "新建世界" until the library page opens its dialog: the click may come from another page,
   * before the library page is there to see it.
   */
  createPending: boolean;
}

let state: LibraryShellState = { search: '', createPending: false };
const watchers = new Set<Watcher>();

function set(next: Partial<LibraryShellState>): void {
  state = { ...state, ...next };
  for (const w of [...watchers]) w();
}

export const libraryShellStore = {
  getState: (): LibraryShellState => state,
  subscribe(watcher: Watcher): () => void {
    watchers.add(watcher);
    return () => {
      watchers.delete(watcher);
    };
  },
  setSearch: (search: string) => set({ search }),
  requestCreate: () => set({ createPending: true }),
  /** The library page has opened the dialog for the pending request. */
  takeCreate: () => set({ createPending: false }),
};

export function useLibraryShell(): LibraryShellState {
  return useSyncExternalStore(libraryShellStore.subscribe, libraryShellStore.getState);
}
