// Which folder of the panel may go under the operation target: not itself, not where it already is,
// and not inside its own subtree. The core refuses such moves anyway; this only greys the button.
import type { FolderPanelFolder } from './panelTypes';

export function canMoveUnder(folders: readonly FolderPanelFolder[], folderId: string, targetId: string | null): boolean {
  if (!targetId || targetId === folderId) return false;
  const byId = new Map(folders.map((f) => [f.id, f]));
  const folder = byId.get(folderId);
  if (!folder || folder.parentId === targetId) return false;
  // Walk up from the target; a folder seen twice means damaged data with a cycle, which ends the walk.
  const seen = new Set<string>();
  for (let at = byId.get(targetId); at && !seen.has(at.id); at = at.parentId ? byId.get(at.parentId) : undefined) {
    if (at.id === folderId) return false;
    seen.add(at.id);
  }
  return true;
}
