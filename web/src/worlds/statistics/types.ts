// The world statistics report as the core answers it.
export interface StatisticsSummary {
  entryCount: number;
  moduleCount: number;
  relationCount: number;
  timelineCount: number;
  totalTextLength: number;
  isolatedEntryCount: number;
  latestUpdatedAt: string | null;
}

export interface ModuleShare {
  moduleId: string;
  name: string;
  count: number;
  tone: string;
}

export interface RelationTypeShare {
  name: string;
  count: number;
}

export interface ConnectedEntry {
  entryId: string;
  title: string;
  moduleName: string;
  degree: number;
  incoming: number;
  outgoing: number;
}

export interface TimelineBucket {
  label: string;
  count: number;
}

export interface StatisticsSuggestion {
  key: string;
  title: string;
  desc: string;
  severity: 'info' | 'notice';
}

export interface StatisticsReport {
  summary: StatisticsSummary;
  moduleDistribution: ModuleShare[];
  relationDistribution: RelationTypeShare[];
  topConnectedEntries: ConnectedEntry[];
  timelineBuckets: TimelineBucket[];
  suggestions: StatisticsSuggestion[];
}
