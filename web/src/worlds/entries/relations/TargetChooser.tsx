// The target chooser of a new relation ("选择目标设定"): a module filter, a search, the candidates the
// core lists grouped by module, and its summary line. Changing the filter clears the chosen target;
// a search that no longer shows it clears it too.
import { Button, Input, Select } from 'antd';
import { useEffect, useState } from 'react';
import { relationPanel } from '../../../api';
import { useChangeRevision } from './changeRevision';
import type { TargetCandidates } from './types';

/** How long typing in the search may pause before the core is asked. */
const SEARCH_DELAY_MS = 200;
const CHANGES = ['entry', 'module'] as const;

interface Props {
  worldId: string;
  entryId: string;
  value: string;
  onChange: (targetId: string) => void;
}

export function TargetChooser({ worldId, entryId, value, onChange }: Props) {
  const [moduleFilter, setModuleFilter] = useState('');
  const [search, setSearch] = useState('');
  const [answer, setAnswer] = useState<TargetCandidates | null>(null);
  // Entries created, renamed or deleted elsewhere change the candidates.
  const revision = useChangeRevision(worldId, CHANGES);

  useEffect(() => {
    let live = true;
    const timer = setTimeout(() => {
      relationPanel
        .relationTargetCandidates({ worldId, entryId, moduleFilter, q: search, selectedId: value })
        .then((a) => {
          if (!live) return;
          setAnswer(a);
          if (value && !a.selectedShown) onChange('');
        })
        .catch((error: unknown) => console.warn('[TargetChooser] candidates failed:', error));
    }, SEARCH_DELAY_MS);
    return () => {
      live = false;
      clearTimeout(timer);
    };
  }, [worldId, entryId, moduleFilter, search, value, onChange, revision]);

  return (
    <div className="lk-relation-target">
      <div className="lk-relation-label">选择目标设定</div>
      <div className="lk-relation-row">
        <Select
          aria-label="按模块筛选"
          className="lk-relation-module-filter"
          value={moduleFilter}
          options={answer?.moduleOptions ?? [{ value: '', label: '全部分类' }]}
          onChange={(next: string) => {
            setModuleFilter(next);
            onChange('');
          }}
        />
        <Input
          allowClear
          aria-label="搜索目标设定"
          placeholder="搜索设定名、简介、标签或分类"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
        />
      </div>
      {answer && <p className="lk-muted lk-relation-summary">{answer.summary}</p>}
      {answer && answer.groups.length > 0 && (
        <div className="lk-relation-candidates" role="listbox" aria-label="可关联条目">
          {answer.groups.map((group) => (
            <div key={group.moduleId || 'unknown'} className="lk-relation-candidate-group">
              <div className="lk-relation-group-name">{group.name}</div>
              <div className="lk-relation-chips">
                {group.entries.map((entry) => (
                  <Button
                    key={entry.id}
                    size="small"
                    role="option"
                    aria-selected={entry.id === value}
                    type={entry.id === value ? 'primary' : 'default'}
                    onClick={() => onChange(entry.id)}
                  >
                    {entry.title || '未命名设定'}
                  </Button>
                ))}
              </div>
            </div>
          ))}
        </div>
      )}
      {answer?.truncatedNotice && <p className="lk-muted">{answer.truncatedNotice}</p>}
    </div>
  );
}
