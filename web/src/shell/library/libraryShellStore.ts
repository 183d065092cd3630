// What the library shell shares with the library page: the world search text and requests to open
// the create-world dialog.
import { useSyncExternalStore } from 'react';

type Watcher = () => void;

interface LibraryShellState {
  search: string;
  /** Grows with every "新建世界" click; the page opens its dialog when it changes. */
  createRequests: number;
}

let state: LibraryShellState = { search: '', createRequests: 0 };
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
  requestCreate: () => set({ createRequests: state.createRequests + 1 }),
};

export function useLibraryShell(): LibraryShellState {
  return useSyncExternalStore(libraryShellStore.subscribe, libraryShellStore.getState);
}
