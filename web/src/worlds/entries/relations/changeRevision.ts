// A number that grows once per burst of the world's changes of the given kinds, for lists that must
// be asked for again when entries, modules or folders change on other pages.
import { useEffect, useState } from 'react';
import type { WorldChangeEvent } from '../../../api/types';
import { subscribeCoalesced } from '../../../store/worldChangeBus';

export function useChangeRevision(worldId: string, kinds: readonly WorldChangeEvent['kind'][]): number {
  const [revision, setRevision] = useState(0);
  useEffect(
    () => subscribeCoalesced({ worldId: () => worldId, kinds, onReload: () => setRevision((r) => r + 1) }),
    // The kinds are a constant list of each caller, so they are not a reason to subscribe again.
    [worldId],
  );
  return revision;
}
