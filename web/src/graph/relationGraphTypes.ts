// The relation graph model the core answers, and the query the page sends for it.
import type { RelationCategory, RelationTypeDefinition } from './types';

export type GraphScope = 'related' | 'module';
export type GraphSource = 'all' | 'manual' | 'reference';
export type GraphNoise = 'focus' | 'balanced' | 'full';
export type GraphRange = 'linked' | 'all';

export interface GraphPoint {
  x: number;
  y: number;
}

export interface RelationGraphQuery {
  search?: string;
  /** "all" or a module id. */
  moduleId?: string;
  scope?: GraphScope;
  category?: RelationCategory | 'all';
  /** "all" or a trimmed relation type. */
  type?: string;
  source?: GraphSource;
  noise?: GraphNoise;
  range?: GraphRange;
  selectedId?: string;
  manualPositions?: Record<string, GraphPoint>;
}

export type GraphTone = 'character' | 'location' | 'faction' | 'event' | 'item' | 'rule';

export interface GraphNode {
  id: string;
  title: string;
  summary: string;
  moduleId: string;
  moduleName: string;
  tone: GraphTone;
  x: number;
  y: number;
  size: number;
  degree: number;
  incoming: number;
  outgoing: number;
  caption: string;
}

export interface GraphEdge {
  id: string;
  from: string;
  to: string;
  relationType: string;
  relationTypeCategory: RelationCategory;
  categoryLabel: string;
  directional: boolean;
  reference: boolean;
  fromTitle: string;
  toTitle: string;
  semanticSentence: string;
  directionSummary: string;
  tooltip: string;
  fromRoleLabel: string;
  toRoleLabel: string;
  roleName: string;
  termStatus: string;
  termStartText: string;
  termEndText: string;
  termSummary: string;
  note: string;
  x1: number;
  y1: number;
  x2: number;
  y2: number;
  labelX: number;
  labelY: number;
}

export interface GraphReadingItem {
  relationId: string;
  otherId: string;
  otherTitle: string;
  direction: 'outgoing' | 'incoming';
  badge: string;
  semanticSentence: string;
  directionLine: string;
  reverseNote: string;
  typeLine: string;
  termSummary: string;
  note: string;
  reference: boolean;
}

export interface GraphReadingGroup {
  category: RelationCategory;
  label: string;
  countText: string;
  items: GraphReadingItem[];
}

export interface GraphSidePanel {
  entryId: string;
  title: string;
  moduleId: string;
  moduleName: string;
  tone: GraphTone;
  summary: string;
  figures: { key: string; label: string; value: number }[];
  groups: GraphReadingGroup[];
}

export interface GraphTree {
  centerId: string;
  title: string;
  moduleName: string;
  tone: GraphTone;
  line: string;
  groups: GraphReadingGroup[];
  empty: boolean;
}

export interface GraphOption {
  value: string;
  label: string;
}

export interface RelationGraphView {
  worldId: string;
  state: 'ready' | 'noRelations' | 'noNodes';
  emptyTitle: string;
  emptyText: string;
  nodes: GraphNode[];
  edges: GraphEdge[];
  counts: {
    nodes: number;
    edges: number;
    shownEntries: number;
    passingRelations: number;
    hiddenNodes: number;
    hiddenEdges: number;
    relations: number;
  };
  heading: string;
  noiseLine: string;
  hiddenLine: string;
  moduleOptions: GraphOption[];
  scopeEnabled: boolean;
  categoryOptions: { key: RelationCategory | 'all'; label: string; description: string }[];
  typeOptions: GraphOption[];
  /** The type filtered by: "all" when the asked one is not among the chosen category's types. */
  type: string;
  moduleLegend: { moduleId: string; name: string; tone: GraphTone; count: number }[];
  categoryLegend: { key: RelationCategory; label: string; count: number }[];
  selectedId: string | null;
  selectionCleared: boolean;
  panel: GraphSidePanel | null;
  tree: GraphTree | null;
  catalog: RelationTypeDefinition[];
}
