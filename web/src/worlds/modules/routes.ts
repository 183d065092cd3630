// Addresses of the module pages.
export const moduleListRoute = (worldId: string) => `/world/${encodeURIComponent(worldId)}/modules`;
export const moduleSchemaRoute = (worldId: string, moduleId: string) =>
  `/world/${encodeURIComponent(worldId)}/modules/${encodeURIComponent(moduleId)}/schema`;
