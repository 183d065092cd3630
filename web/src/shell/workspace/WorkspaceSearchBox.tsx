// The workspace search: results from the core while typing, a panel that survives a click on a
// result (it closes 120 ms after the box loses focus), Enter for the full entry search.
import { Input } from 'antd';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { workspaceSearch } from '../../api';
import type { WorkspaceSearchResult, WorkspaceSearchResults } from './searchTypes';

const BLUR_CLOSE_MS = 120;

export function resultHref(worldId: string, r: WorkspaceSearchResult): string {
  const base = `/world/${encodeURIComponent(worldId)}`;
  if (r.type === 'entry') return `${base}/entries/${encodeURIComponent(r.id)}`;
  if (r.type === 'module') return `${base}/entries?${new URLSearchParams({ moduleId: r.moduleId ?? r.id })}`;
  return `${base}/entries?${new URLSearchParams({ tag: r.tagName ?? '' })}`;
}

export function WorkspaceSearchBox({ worldId, revision }: { worldId: string; revision: number }) {
  const navigate = useNavigate();
  const [text, setText] = useState('');
  const [focused, setFocused] = useState(false);
  const [found, setFound] = useState<WorkspaceSearchResults>();
  const closeTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const keyword = text.trim();

  // Searches only while the panel can show the answer: a keyword left in the box would otherwise be
  // searched again on every change the workspace applies. Focusing the box again refreshes it.
  useEffect(() => {
    if (!keyword) {
      setFound(undefined);
      return;
    }
    if (!focused) return;
    let alive = true;
    workspaceSearch
      .search({ worldId, query: keyword })
      .then((r) => alive && setFound(r))
      .catch((error: unknown) => console.warn('[WorkspaceShell] search failed:', error));
    return () => {
      alive = false;
    };
  }, [worldId, keyword, revision, focused]);

  useEffect(() => () => clearTimeout(closeTimer.current), []);

  const open = focused && keyword !== '';
  const go = (href: string) => {
    setFocused(false);
    navigate(href);
  };

  return (
    <div className="lk-workspace-search">
      <Input
        placeholder="搜索设定、分类、标签"
        value={text}
        onChange={(e) => setText(e.target.value)}
        onFocus={() => {
          clearTimeout(closeTimer.current);
          setFocused(true);
        }}
        onBlur={() => {
          closeTimer.current = setTimeout(() => setFocused(false), BLUR_CLOSE_MS);
        }}
        onPressEnter={() => {
          if (keyword) go(`/world/${encodeURIComponent(worldId)}/entries?${new URLSearchParams({ q: text.trim() })}`);
        }}
      />
      {open && found && (
        <div className="lk-search-panel" role="listbox">
          {found.total > 0 ? (
            <>
              <div className="lk-search-head">
                <strong>{`找到 ${found.total} 个相关结果`}</strong>
                <span>{`设定 ${found.entryCount} · 分类 ${found.moduleCount} · 标签 ${found.tagCount}`}</span>
              </div>
              {found.results.map((r) => (
                <button
                  key={`${r.type}:${r.id}`}
                  type="button"
                  role="option"
                  aria-selected={false}
                  className={`lk-search-result lk-search-${r.type}`}
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => go(resultHref(worldId, r))}
                >
                  <strong>{r.title}</strong>
                  <small>{r.meta}</small>
                </button>
              ))}
            </>
          ) : (
            <div className="lk-search-empty">
              <strong>暂无匹配结果</strong>
              <span>可以换一个关键词，或回车进入设定资料继续查找。</span>
            </div>
          )}
        </div>
      )}
    </div>
  );
}
