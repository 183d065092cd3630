// The list's controls: module buttons with their counts, the search box, the sort choice, the card or
// compact view, flat or tree structure, the result count and the tag note.
import { Button, Input, Segmented, Select } from 'antd';
import { useEffect, useState } from 'react';
import type { StructureMode } from './entryListPreferences';
import type { EntryListPage, EntryListSortMode } from './types';

export const SORT_OPTIONS: { value: EntryListSortMode; label: string }[] = [
  { value: 'custom', label: '自定义排序' },
  { value: 'updated', label: '最近编辑' },
  { value: 'created', label: '创建时间' },
  { value: 'title', label: '名称排序' },
];

export function ModuleButtons({ page, onChoose }: { page: EntryListPage; onChoose(moduleId: string): void }) {
  const active = page.state.moduleId ?? '';
  return (
    <nav className="lk-entry-modules" aria-label="设定分类">
      <Button type={active ? 'default' : 'primary'} onClick={() => onChoose('')}>
        全部类型
      </Button>
      {page.modules.map((m) => (
        <Button key={m.id} data-tone={m.tone} type={active === m.id ? 'primary' : 'default'} onClick={() => onChoose(m.id)}>
          {`${m.name} (${m.count})`}
        </Button>
      ))}
    </nav>
  );
}

/** The search box keeps what is typed and hands it on after a pause or on Enter. */
export function SearchBox({ value, onSearch }: { value: string; onSearch(q: string): void }) {
  const [text, setText] = useState(value);
  useEffect(() => {
    setText((current) => (current.trim() === value ? current : value));
  }, [value]);
  useEffect(() => {
    if (text.trim() === value) return;
    const timer = setTimeout(() => onSearch(text), 300);
    return () => clearTimeout(timer);
  }, [text, value, onSearch]);
  return (
    <Input.Search
      className="lk-entry-search"
      allowClear
      value={text}
      placeholder="搜索设定标题、简介、备注、标签"
      aria-label="搜索设定"
      onChange={(e) => setText(e.target.value)}
      onSearch={(q) => onSearch(q)}
    />
  );
}

export interface ToolbarProps {
  page: EntryListPage;
  structure: StructureMode;
  view: 'card' | 'compact';
  onSearch(q: string): void;
  onSort(mode: EntryListSortMode): void;
  onView(mode: 'card' | 'compact'): void;
  onStructure(mode: StructureMode): void;
}

export function EntryListToolbar({ page, structure, view, onSearch, onSort, onView, onStructure }: ToolbarProps) {
  const tree = structure === 'tree';
  return (
    <div className="lk-entry-toolbar">
      {!tree && <SearchBox value={page.state.q} onSearch={onSearch} />}
      {!tree && (
        <label className="lk-entry-control">
          <span>排序方式</span>
          <Select
            value={page.state.sortMode}
            options={SORT_OPTIONS}
            onChange={onSort}
            aria-label="排序方式"
            popupMatchSelectWidth={false}
          />
        </label>
      )}
      {!tree && (
        <Segmented
          value={view}
          options={[
            { value: 'card', label: '卡片' },
            { value: 'compact', label: '紧凑' },
          ]}
          onChange={(v) => onView(v as 'card' | 'compact')}
        />
      )}
      {page.state.moduleId && (
        <label className="lk-entry-control">
          <span>浏览方式</span>
          <Segmented
            value={structure}
            options={[
              { value: 'flat', label: '平铺' },
              { value: 'tree', label: '树形' },
            ]}
            onChange={(v) => onStructure(v as StructureMode)}
          />
        </label>
      )}
      <strong className="lk-entry-count" aria-live="polite">{`当前结果：${page.total} 条`}</strong>
    </div>
  );
}

export function TagNote({ tag, onClear }: { tag: string; onClear(): void }) {
  return (
    <p className="lk-entry-tag-note">
      <span>当前按标签</span>
      <strong>{`# ${tag}`}</strong>
      <span>筛选。标签适合把不同设定分类的设定轻量串联起来。</span>
      <Button size="small" onClick={onClear}>
        清空筛选
      </Button>
    </p>
  );
}
