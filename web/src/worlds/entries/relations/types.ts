// What the core answers the relation panel: target choices, career targets and the panel's rows.
import type { ModuleEntryTree } from '../../../store/moduleEntryTree';

export interface TargetCandidate {
  id: string;
  title: string;
  moduleId: string;
  moduleName: string;
}

export interface TargetCandidates {
  moduleOptions: { value: string; label: string }[];
  groups: { moduleId: string; name: string; entries: TargetCandidate[] }[];
  total: number;
  shown: number;
  listed: number;
  summary: string;
  /** "" when every filtered candidate is listed. */
  truncatedNotice: string;
  selected: TargetCandidate | null;
  /** Whether the chosen target is among the filtered candidates. */
  selectedShown: boolean;
}

export interface CareerTargets {
  modules: { moduleId: string; name: string; tree: ModuleEntryTree }[];
  factionOnly: boolean;
  emptyText: string | null;
  truncatedNotice: string;
}

/** The texts of a relation's reading that every row shows. */
interface ReadingRow {
  id: string;
  relationType: string;
  badge: string;
  semanticLabel: string;
  semanticSentence: string;
  directionLine: string;
  /** "" when the label is the type itself. */
  typeLine: string;
  termSummary: string;
  note: string;
}

export interface OutgoingRow extends ReadingRow {
  toEntryId: string;
  targetTitle: string;
  targetKnown: boolean;
}

export interface IncomingRow extends ReadingRow {
  fromEntryId: string;
  sourceTitle: string;
  /** "" when the relation reads through a role label or a reverse name. */
  reverseNote: string;
}

export interface CareerRow {
  id: string;
  toEntryId: string;
  roleName: string;
  targetLine: string;
  metaLine: string;
  note: string;
}

export interface FieldLinkRow {
  id: string;
  sourceEntryId: string;
  sourceTitle: string;
  sourceModuleName: string;
  fieldKey: string;
  fieldLabel: string;
  sentence: string;
  moduleLine: string;
  listUrl: string;
}

export interface RelationPanelView {
  outgoing: OutgoingRow[];
  career: CareerRow[];
  showCareer: boolean;
  incoming: IncomingRow[];
  incomingTotal: number;
  fieldLinks: FieldLinkRow[];
  fieldLinkTotal: number;
  fieldLinkCount: string;
  emptyText: string | null;
}

/** What the relation forms hand the editor store for a new relation draft. */
export interface RelationDraftInput {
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
}
