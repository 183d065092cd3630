// The module list's group tree: groups in the core's order, each collapsible for this visit.
import { useState } from 'react';
import type { ModuleSummary } from '../types';
import { ModuleRowItem } from './ModuleListItems';
import type { ModuleTreeGroup } from './types';

export function ModuleTree({ worldId, groups, modules }: { worldId: string; groups: ModuleTreeGroup[]; modules: ModuleSummary[] }) {
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const byId = new Map(modules.map((m) => [m.id, m]));
  // Up and down move within the whole list, so the ends are those of the list, not of a group.
  const position = new Map(modules.map((m, i) => [m.id, i]));
  const toggle = (name: string) =>
    setCollapsed((prev) => {
      const next = new Set(prev);
      if (next.has(name)) next.delete(name);
      else next.add(name);
      return next;
    });
  return (
    <div className="lk-module-tree">
      {groups.map((g) => {
        const members = g.moduleIds.map((id) => byId.get(id)).filter((m): m is ModuleSummary => m !== undefined);
        const open = !collapsed.has(g.name);
        return (
          <section className="lk-module-tree-group" key={`${g.ungrouped ? 1 : 0}:${g.name}`}>
            <button type="button" className="lk-module-tree-head" aria-expanded={open} onClick={() => toggle(g.name)}>
              <span className="lk-tree-caret">{open ? '▾' : '▸'}</span>
              <strong>{g.name}</strong>
              <span className="lk-muted">{`${members.length} 个分类`}</span>
            </button>
            {open &&
              members.map((m) => (
                <ModuleRowItem
                  key={m.id}
                  worldId={worldId}
                  module={m}
                  first={position.get(m.id) === 0}
                  last={position.get(m.id) === modules.length - 1}
                />
              ))}
          </section>
        );
      })}
    </div>
  );
}
