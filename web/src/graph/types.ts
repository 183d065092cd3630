// Relation type catalogue items, categories and the reading of a relation from one of its ends.

export type RelationCategory = 'character' | 'faction' | 'location' | 'general' | 'custom';

/** A category for pickers and filters; `all` is the filter entry "全部分类". */
export interface RelationCategoryOption {
  key: RelationCategory | 'all';
  label: string;
  description: string;
}

/** One type of a world's relation type catalogue. */
export interface RelationTypeDefinition {
  id: string;
  /** Trimmed; the catalogue key is the name trimmed and lower-cased. */
  name: string;
  category: RelationCategory;
  /** How the relation reads from the target's side. */
  reverseName?: string;
  directional: boolean;
  description?: string;
  /** Missing counts as 999. */
  sortOrder?: number;
  /** Offered in pickers; disabling is the only way to take a type out of use. */
  enabled: boolean;
  [field: string]: unknown;
}

/** A relation seen from one of its entries. */
export interface RelationReading {
  direction: 'outgoing' | 'incoming';
  label: string;
  badge: string;
  semanticLabel: string;
  semanticSentence: string;
  recordedSentence: string;
  directionSummary: string;
  hasReverseLabel: boolean;
  directional: boolean;
}
