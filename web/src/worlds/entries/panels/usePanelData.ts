// Loading of a panel that takes effect at once: asks the core for its view, again on the change events
// of the kinds it shows (coalesced), and ignores answers that arrive after a newer request.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { WorldChangeEvent } from '../../../api/types';
import { subscribeCoalesced } from '../../../store/worldChangeBus';

type Kind = WorldChangeEvent['kind'];

export interface PanelData<T> {
  data: T | null;
  loading: boolean;
  /** Takes the view a write answered, so that the panel shows the state after it without a round trip. */
  accept: (next: T) => void;
  reload: () => Promise<void>;
}

/** `read` is null while there is nothing to read (a new entry); its identity must change with its inputs. */
export function usePanelData<T>(worldId: string, kinds: readonly Kind[], read: (() => Promise<T>) | null, fallback: T): PanelData<T> {
  const [data, setData] = useState<T | null>(null);
  const [loading, setLoading] = useState(false);
  const request = useRef(0);
  const fallbackRef = useRef(fallback);

  const reload = useCallback(async () => {
    const mine = ++request.current;
    if (!read) {
      setData(null);
      setLoading(false);
      return;
    }
    setLoading(true);
    try {
      const next = await read();
      if (mine === request.current) setData(next);
    } catch (error) {
      console.warn('[EntryPanels] load failed:', error);
      if (mine === request.current) setData(fallbackRef.current);
    } finally {
      if (mine === request.current) setLoading(false);
    }
  }, [read]);

  const accept = useCallback((next: T) => {
    ++request.current;
    setData(next);
    setLoading(false);
  }, []);

  useEffect(() => {
    setData(null);
    void reload();
    if (!read) return undefined;
    return subscribeCoalesced({ worldId: () => worldId, kinds, onReload: () => void reload() });
    // The kinds are a constant list of each panel, so they are not a reason to subscribe again.
  }, [worldId, reload]);

  return { data, loading, accept, reload };
}
