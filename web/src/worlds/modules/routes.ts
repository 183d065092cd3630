// Addresses of the module pages.
import { NEW_MODULE_TARGET_ID } from '../../store/draftController';

export const moduleListRoute = (worldId: string) => `/world/${encodeURIComponent(worldId)}/modules`;
export const moduleSchemaRoute = (worldId: string, moduleId: string) =>
  `/world/${encodeURIComponent(worldId)}/modules/${encodeURIComponent(moduleId)}/schema`;
/** The schema editor starting a new module. */
export const newModuleRoute = (worldId: string) => moduleSchemaRoute(worldId, NEW_MODULE_TARGET_ID);
