// The shapes the world library, the workspace snapshot and the overview come in from the core.
import type { Entry, Module, Relation, World } from '../store/records';

/** What the create-world dialog sends; the core trims and fills the rest. */
export interface WorldInput {
  name: string;
  description?: string;
  genre?: string;
  tags?: string[];
}

export interface WorldTemplate {
  id: string;
  name: string;
  description: string;
  tags: string[];
}

export interface WorldFeature {
  key: string;
  label: string;
  group: string;
  groupLabel: string;
  description: string;
  defaultEnabled: boolean;
  newWorldValue: boolean;
  routeSegment?: string;
}

/** One world as the library shows it. */
export interface WorldCard {
  world: World;
  isSample: boolean;
  overviewUrl: string;
  resumeUrl: string;
  locationLabel: string;
}

export interface LibraryView {
  worlds: WorldCard[];
  recentIds: string[];
  worldCount: number;
  totalCount: number;
  hasWorlds: boolean;
  hasSearchResults: boolean;
}

export interface StatCard {
  key: 'entries' | 'modules' | 'relations' | 'recent';
  label: string;
  value: number | string;
  hint: string;
}

export interface ModuleSummary {
  id: string;
  name: string;
  tone: string;
  entryCount: number;
  updatedAt: string;
  description: string;
  isSystem: boolean;
  groupName: string;
  sortOrder: number;
}

/** What the core derives from the open world; visibility is decided per module. */
export interface WorkspaceDerived {
  features: Record<string, boolean>;
  visibleModuleIds: string[];
  lawModuleId?: string;
  characterModuleId?: string;
  entryCount: number;
  moduleCount: number;
  relationCount: number;
  recentEntryIds: string[];
  stats: StatCard[];
  moduleSummaries: ModuleSummary[];
  /** Whether the character module holds an entry (the navigation offers the relation pages then). */
  hasCharacterEntry?: boolean;
}

export interface WorkspaceFingerprints {
  entries: number;
  relations: number;
}

/** The open world as the workspace holds it; entries and relations stay in the core. */
export interface WorkspaceSnapshot {
  world: World;
  modules: Module[];
  relationCount: number;
  derived: WorkspaceDerived;
}

export interface WorkspaceChange {
  kind: string;
  entityId?: string;
}

export interface WorkspaceRefresh {
  world: World;
  modules?: Module[];
  entries: { entry: Entry; index: number }[];
  removedEntryIds: string[];
  relationScopes: string[];
  relations: { relation: Relation; index: number }[];
  relationCount: number;
  derived: WorkspaceDerived;
  fingerprints: WorkspaceFingerprints;
}

export interface Recommendation {
  key: string;
  title: string;
  description?: string;
  actionLabel: string;
  to: string;
}

export interface SnapshotEntry {
  id: string;
  title: string;
  summary: string;
  tags: string[];
  relationCount: number;
}

export interface SnapshotModule {
  moduleId: string;
  name: string;
  tone: string;
  entryCount: number;
  entries: SnapshotEntry[];
}

export interface DashboardView {
  worldId: string;
  worldName: string;
  isSample: boolean;
  header: string;
  stats: StatCard[];
  resume: { url: string; label: string } | null;
  recommendation: Recommendation;
  snapshot: SnapshotModule[];
}

export interface FirstRoleResult {
  entry: Entry;
  suggestRelation: boolean;
}
