// Record and value types shared by the typed client; each subsystem adds its own.
export type * from '../store/records';
export type * from '../worlds/types';
export type * from '../worlds/modules/types';
export type * from '../shell/workspace/searchTypes';
export type * from '../worlds/entryList/types';
export type * from '../worlds/entries/panels/panelTypes';

/** A change announced on the event stream after a successful write. */
export interface WorldChangeEvent {
  kind: 'world' | 'module' | 'entry' | 'relation' | 'tree' | 'annotation';
  action: 'created' | 'updated' | 'deleted';
  worldId: string;
  entityId?: string;
}
