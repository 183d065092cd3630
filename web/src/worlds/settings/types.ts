// The shapes the world settings page receives from the core.
import type { Module, World } from '../../store/records';

export interface SettingsFeature {
  key: string;
  label: string;
  description: string;
  enabled: boolean;
}

export interface SettingsFeatureGroup {
  group: string;
  label: string;
  features: SettingsFeature[];
}

export interface WorldSettingsView {
  world: World;
  meta: { name: string; description: string; genre: string; tagsText: string };
  featureGroups: SettingsFeatureGroup[];
  importModules: { id: string; name: string }[];
  lawModuleHasEntries: boolean;
}

export interface FeatureSwitchResult {
  world: World;
  createdModule: Module | null;
  changed: boolean;
}

export interface ImportTemplateFile {
  fileName: string;
  mimeType: string;
  text: string;
}

export interface EntryImportItem {
  title: string;
  summary: string;
  notes: string;
  tags: string[];
  fieldValues: Record<string, unknown>;
  warningMessages: string[];
}

/** The core's preview of an entry file; `entries` holds the first ones, `entryCount` all. */
export interface EntryImportPreview {
  previewId: string;
  fileName: string;
  moduleId: string;
  moduleName: string;
  entries: EntryImportItem[];
  entryCount: number;
  skippedCount: number;
  duplicateTitleCount: number;
  warningMessages: string[];
}

export interface EntryImportResult {
  worldId: string;
  moduleId: string;
  moduleName: string;
  count: number;
  firstEntryId: string;
}
