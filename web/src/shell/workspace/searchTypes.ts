// Results of the workspace search, as the core answers them.
export interface WorkspaceSearchResult {
  id: string;
  type: 'entry' | 'module' | 'tag';
  title: string;
  meta: string;
  moduleId?: string;
  tagName?: string;
}

export interface WorkspaceSearchResults {
  results: WorkspaceSearchResult[];
  total: number;
  entryCount: number;
  moduleCount: number;
  tagCount: number;
}
