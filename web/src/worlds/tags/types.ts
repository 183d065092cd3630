// What the tag index view of the core returns.
export interface TagSummary {
  key: string;
  name: string;
  count: number;
  moduleCount: number;
  latestUpdate: string;
}

export interface TagDetail extends TagSummary {
  modules: { moduleId: string; name: string; count: number }[];
  entries: { id: string; title: string; moduleId: string; moduleName: string; updatedAt: string }[];
}

export interface TagIndexView {
  total: number;
  tags: TagSummary[];
  selectedKey: string | null;
  detail: TagDetail | null;
}
