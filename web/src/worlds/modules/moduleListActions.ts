// What the module list does to modules: move one up or down, set its group, put all in a new order
// and delete one (with the page's copies of its drafts); each through the core, whose change events
// bring the workspace copy up to date.
import { moduleRepository, moduleSchema } from '../../api';
import { buildModuleDraftId, buildNewEntryDraftId } from '../../store/draftController';
import { editorDraftRepository } from '../../store/editorDraftRepository';
import { workspaceStore } from '../WorkspaceStore';

export async function moveModule(worldId: string, moduleId: string, direction: 'up' | 'down'): Promise<void> {
  if (await moduleRepository.moveWithinWorld({ worldId, moduleId, direction })) await workspaceStore.refresh(worldId);
}

/** Saves the typed group name (an empty one removes the group) when it differs from the stored one. */
export async function regroupModule(worldId: string, moduleId: string, name: string, current: string): Promise<void> {
  if (name.trim() === current.trim()) return;
  await moduleRepository.updateGroup({ id: moduleId, name });
  await workspaceStore.refresh(worldId);
}

/** Fewer than two modules have no order to change. */
export async function reorderModules(worldId: string, ids: string[]): Promise<void> {
  if (ids.length < 2) return;
  await moduleRepository.updateSortOrders({ worldId, ids });
  await workspaceStore.refresh(worldId);
}

/** The core drops the module's drafts with it; the page drops its local copies of them too. */
export async function deleteModule(worldId: string, moduleId: string): Promise<void> {
  await moduleSchema.delete({ moduleId });
  editorDraftRepository.deleteLocalCache(buildModuleDraftId(moduleId));
  editorDraftRepository.deleteLocalCache(buildNewEntryDraftId(worldId, moduleId));
  await workspaceStore.refresh(worldId);
}
