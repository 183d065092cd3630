// The consistency checker's records as the core answers them.
export type ConsistencyScope = 'entry' | 'field' | 'relation' | 'timeline' | 'map' | 'wiki';
export type ConsistencySeverity = 'error' | 'warning' | 'suggestion';

export interface ConsistencyIssue {
  id: string;
  worldId: string;
  ruleId: string;
  category: ConsistencyScope;
  severity: ConsistencySeverity;
  title: string;
  description: string;
  suggestion: string;
  sourceType: string;
  sourceId: string;
  targetType?: string;
  targetId?: string;
  relatedSourceIds?: string[];
  signature: string;
  ignored: boolean;
}

export interface ConsistencyReport {
  id: string;
  worldId: string;
  createdAt: string;
  checkedScopes: ConsistencyScope[];
  totalIssues: number;
  errorCount: number;
  warningCount: number;
  suggestionCount: number;
  ignoredCount: number;
}

/** The answer of a run: the stored report, the active issues and the ignored ones, each sorted. */
export interface ConsistencyResult {
  report: ConsistencyReport;
  activeIssues: ConsistencyIssue[];
  ignoredIssues: ConsistencyIssue[];
}

export interface IgnoredIssue {
  id: string;
  worldId: string;
  issueSignature: string;
  ruleId: string;
  note?: string;
  ignoredAt: string;
}
