// What the relation panel reads from the core: the world's relation type catalogue (merged with the
// types its relations use and stored at once), the fixed option lists, and the panel's rows, asked
// again shortly after the drafts or the title change, and after other pages change entries or relations.
import { useCallback, useEffect, useRef, useState } from 'react';
import { entryRules, relationPanel, relationTypeCatalog } from '../../../api';
import type { RelationCategoryOption, RelationTypeDefinition } from '../../../graph/types';
import { subscribeCoalesced } from '../../../store/worldChangeBus';
import type { RelationPanelView } from './types';

/** How long the panel waits after a change before reading its rows again. */
const VIEW_DELAY_MS = 150;

export interface StatusOption {
  value: string;
  label: string;
  description: string;
}

export function useRelationCatalog(worldId: string) {
  const [catalog, setCatalog] = useState<RelationTypeDefinition[] | null>(null);
  useEffect(() => {
    let live = true;
    setCatalog(null);
    // The merged catalogue is stored as it is read; when that fails the stored one still serves.
    relationTypeCatalog
      .read({ worldId, merge: true })
      .catch((error: unknown) => {
        console.warn('[RelationPanel] catalogue merge failed:', error);
        return relationTypeCatalog.read({ worldId });
      })
      .then((read) => live && setCatalog(read))
      .catch((error: unknown) => console.warn('[RelationPanel] catalogue failed:', error));
    return () => {
      live = false;
    };
  }, [worldId]);
  return [catalog, setCatalog] as const;
}

export function useFixedOptions() {
  const [categories, setCategories] = useState<RelationCategoryOption[]>([]);
  const [statuses, setStatuses] = useState<StatusOption[]>([]);
  useEffect(() => {
    let live = true;
    Promise.all([relationTypeCatalog.categories({}), entryRules.termStatusOptions()])
      .then(([c, s]) => {
        if (!live) return;
        setCategories(c);
        setStatuses(s);
      })
      .catch((error: unknown) => console.warn('[RelationPanel] options failed:', error));
    return () => {
      live = false;
    };
  }, []);
  return { categories, statuses };
}

export interface PanelViewInput {
  worldId: string;
  entryId: string;
  moduleId: string;
  title: string;
  drafts: Record<string, unknown>[];
}

/** The panel's rows for the input, and a way to read them again at once (after incoming deletions). */
export function usePanelView(input: PanelViewInput) {
  const [view, setView] = useState<RelationPanelView | null>(null);
  const latest = useRef(0);
  const read = useCallback(async (args: PanelViewInput) => {
    const ticket = ++latest.current;
    try {
      const answer = await relationPanel.view(args);
      if (ticket === latest.current) setView(answer);
    } catch (error) {
      console.warn('[RelationPanel] view failed:', error);
    }
  }, []);
  const { worldId, entryId, moduleId, title, drafts } = input;
  useEffect(() => {
    const timer = setTimeout(() => void read({ worldId, entryId, moduleId, title, drafts }), VIEW_DELAY_MS);
    return () => clearTimeout(timer);
  }, [read, worldId, entryId, moduleId, title, drafts]);
  const refresh = useCallback(
    () => read({ worldId, entryId, moduleId, title, drafts }),
    [read, worldId, entryId, moduleId, title, drafts],
  );
  // Incoming relations and the titles of both ends change on other pages too; the rows are read
  // again once per burst of such changes, with the input as it is then.
  const latestInput = useRef(input);
  latestInput.current = { worldId, entryId, moduleId, title, drafts };
  useEffect(
    () => subscribeCoalesced({ worldId: () => worldId, kinds: ['relation', 'entry'], onReload: () => void read(latestInput.current) }),
    [read, worldId],
  );
  return [view, refresh] as const;
}
