// The module pages the route table mounts.
export { ModuleListPage } from './ModuleListPage';
export { ModuleSchemaEditorPage } from './ModuleSchemaEditorPage';
