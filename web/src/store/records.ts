// The records of the local database, one type per table, with the names that world packages carry.
// Optional texts are absent rather than empty; timestamps are ISO 8601 UTC strings with milliseconds.

/** Absolute day on the world's time axis, a signed whole number written in decimal. */
export type AbsoluteDay = string;
export type Timestamp = string;

export interface World {
  id: string;
  name: string;
  description: string;
  genre?: string;
  tags: string[];
  sourceType: 'user' | 'sample';
  sourceId?: string;
  featureSettings: Record<string, boolean>;
  lastVisitedRoute?: string;
  lastVisitedAt?: Timestamp;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface OptionGroup {
  id: string;
  name: string;
  options: string[];
}

export interface FieldDefinition {
  id: string;
  key: string;
  label: string;
  type: string;
  required: boolean;
  placeholder?: string;
  helpText?: string;
  groupName?: string;
  advanced?: boolean;
  visibilityCondition?: unknown;
  options?: string[];
  optionGroups?: OptionGroup[];
  timeline?: boolean;
  calendarRole?: string;
  allowedPrecisions?: string[];
  timelineDisplay?: string;
  allowedModuleIds?: string[];
  referenceMode?: string;
  filterable?: boolean;
  conditionable?: boolean;
  order: number;
}

export interface Module {
  id: string;
  worldId: string;
  name: string;
  description: string;
  colorTone: string;
  icon?: string;
  isSystem: boolean;
  groupName?: string;
  sortOrder: number;
  capabilities?: Record<string, boolean>;
  fields: FieldDefinition[];
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface Entry {
  id: string;
  worldId: string;
  moduleId: string;
  title: string;
  summary: string;
  notes: string;
  tags: string[];
  fieldValues: Record<string, unknown>;
  timelineImportance?: 'none' | 'primary' | 'secondary' | 'tertiary';
  timelineHighlighted?: boolean;
  rolePosition?: 'main' | 'secondary' | 'npc';
  roleHighlighted?: boolean;
  eraIds?: string[];
  sortOrder?: number;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface Relation {
  id: string;
  worldId: string;
  fromEntryId: string;
  toEntryId: string;
  relationType: string;
  relationTypeCategory?: string;
  fromRoleLabel?: string;
  toRoleLabel?: string;
  roleName?: string;
  termStatus?: string;
  termStartText?: string;
  termEndText?: string;
  note?: string;
  createdAt: Timestamp;
}

export interface EditorDraft {
  id: string;
  kind: 'entryEditor' | 'moduleSchemaEditor';
  worldId: string;
  targetId: string;
  baseUpdatedAt?: Timestamp;
  payload: unknown;
  updatedAt: Timestamp;
}

export interface CalendarSystem {
  id: string;
  worldId: string;
  name: string;
  description: string;
  type: string;
  isDefault: boolean;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface CalendarMonth {
  id: string;
  order: number;
  name: string;
  days: number;
}

export interface CalendarWeekday {
  id: string;
  order: number;
  name: string;
}

export interface CalendarRegime {
  id: string;
  worldId: string;
  calendarSystemId: string;
  name: string;
  description: string;
  status: 'active' | 'retired';
  effectiveFromDay: AbsoluteDay;
  effectiveToDay?: AbsoluteDay;
  reformYear?: number;
  transitionMode?: string;
  yearRule?: unknown;
  months: CalendarMonth[];
  weekdays: CalendarWeekday[];
  leapRule?: unknown;
  reformEventId?: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface CalendarHoliday {
  id: string;
  worldId: string;
  calendarSystemId: string;
  calendarRegimeId?: string;
  name: string;
  type: string;
  monthOrder: number;
  day: number;
  durationDays: number;
  recurrence: string;
  year?: number;
  description: string;
  showInTimeline: boolean;
  relatedEntryIds: string[];
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface TemporalIndex {
  id: string;
  worldId: string;
  entryId: string;
  moduleId: string;
  fieldKey: string;
  fieldLabel: string;
  calendarSystemId: string;
  calendarRegimeId?: string;
  displaySnapshot: string;
  rangeType?: string;
  absoluteDayStart: AbsoluteDay;
  absoluteDayEnd: AbsoluteDay;
  precision?: string;
  confidence?: string;
  startPrecision?: string;
  endPrecision?: string;
  startConfidence?: string;
  endConfidence?: string;
  isApproximate: boolean;
  isPrimaryTime: boolean;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface Era {
  id: string;
  worldId: string;
  name: string;
  description?: string;
  startDate?: unknown;
  endDate?: unknown;
  absoluteDayStart?: AbsoluteDay;
  absoluteDayEnd?: AbsoluteDay;
  color?: string;
  sortOrder: number;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface WikiEntry {
  id: string;
  worldId: string;
  title: string;
  aliases: string[];
  type: string;
  summary: string;
  content: string;
  sourceFragmentIds: string[];
  relatedEntryIds: string[];
  tags: string[];
  visibility: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface WikiFragment {
  id: string;
  worldId: string;
  sourceType: string;
  sourceName: string;
  content: string;
  contentHash: string;
  createdAt: Timestamp;
}

export interface WorldMapRecord {
  id: string;
  worldId: string;
  name: string;
  description?: string;
  mapType: 'image-map';
  coordinateSystem: { type: 'cartesian-2d'; origin: 'top-left'; unit: 'px'; width: number; height: number };
  baseLayer: { type: 'image'; assetId: string; width: number; height: number; name: string };
  schemaVersion: 1;
  viewport?: { zoom: number; panX: number; panY: number; center?: unknown };
  isActive?: boolean;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface MapLayer {
  id: string;
  worldId: string;
  mapId: string;
  name: string;
  type: 'custom';
  visible: boolean;
  locked: boolean;
  order: number;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface MapFeature {
  id: string;
  worldId: string;
  mapId: string;
  layerId: string;
  featureType: string;
  semanticType: string;
  name: string;
  description?: string;
  geometry: unknown;
  bindEntryId?: string;
  style: unknown;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface MapAsset {
  id: string;
  worldId: string;
  type: 'image';
  name: string;
  mimeType: string;
  dataUrl: string;
  width: number;
  height: number;
  size: number;
  createdAt: Timestamp;
}

export interface ConsistencyReport {
  id: string;
  worldId: string;
  createdAt: Timestamp;
  checkedScopes: string[];
  totalIssues: number;
  errorCount: number;
  warningCount: number;
  suggestionCount: number;
  ignoredCount: number;
}

export interface IgnoredIssue {
  id: string;
  worldId: string;
  issueSignature: string;
  ruleId: string;
  note?: string;
  ignoredAt: Timestamp;
}

export interface SettingMaterial {
  id: string;
  worldId: string;
  title: string;
  content: string;
  sourceType: string;
  sourceName: string;
  sourceFileName?: string;
  sourceFragmentIndex?: number;
  sourceFragmentTotal?: number;
  sourceCharStart?: number;
  sourceCharEnd?: number;
  status: string;
  tags: string[];
  analysis?: unknown;
  linkedEntryIds: string[];
  contentHash: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface WritingContextPack {
  id: string;
  worldId: string;
  title: string;
  userIntent: string;
  writingGoalType: string;
  outputType: string;
  hardConstraints: string[];
  softPreferences: string[];
  selectedEntryIds: string[];
  selectedRelationIds: string[];
  selectedTimelineEventIds: string[];
  selectedCounts: { entries: number; relations: number; timelineEvents: number };
  status: string;
  contextSnapshot: string;
  sourceUpdatedAtFingerprint: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface TreeNode {
  id: string;
  worldId: string;
  treeType: 'moduleEntryTree' | 'worldEntryCollection';
  scopeType: 'module' | 'world';
  scopeId: string;
  nodeType: 'folder' | 'entry';
  title: string;
  parentId: string | null;
  refType?: 'entry';
  refId?: string;
  linkedEntryId?: string;
  description?: string;
  sortOrder: number;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}

export interface Annotation {
  id: string;
  worldId: string;
  targetType: 'entry' | 'field' | 'career';
  targetId: string;
  fieldKey?: string;
  kind: string;
  content: string;
  status: string;
  createdAt: Timestamp;
  updatedAt: Timestamp;
}
