// The workspace navigation: groups of items, the active one highlighted, groups folding.
import { useId, useState } from 'react';
import { Link } from 'react-router';
import { NAV_GROUPS, navItemHref, type NavGroup, type NavItem } from './navigation';

interface Props {
  worldId: string;
  items: NavItem[];
  active: string;
  labEnabled: boolean;
  onNavigate?: () => void;
}

export function WorkspaceNav({ worldId, items, active, labEnabled, onNavigate }: Props) {
  const idPrefix = useId();
  const [expanded, setExpanded] = useState<Set<NavGroup>>(() => new Set<NavGroup>(['build']));
  const toggle = (g: NavGroup) =>
    setExpanded((prev) => {
      const next = new Set(prev);
      if (next.has(g)) next.delete(g);
      else next.add(g);
      return next;
    });

  return (
    <nav className="lk-workspace-nav" aria-label="世界导航">
      {NAV_GROUPS.map((group) => {
        const groupItems = items.filter((i) => i.group === group.key);
        if (groupItems.length === 0) return null;
        const open = expanded.has(group.key) || groupItems.some((i) => i.section === active);
        const listId = `${idPrefix}-${group.key}`;
        return (
          <div key={group.key} className="lk-nav-group">
            <button
              type="button"
              className="lk-nav-group-title"
              aria-expanded={open}
              aria-controls={listId}
              onClick={() => toggle(group.key)}
            >
              {/* The caret tells a closed group from an empty one; it turns when the group opens. */}
              <span className="lk-nav-caret" aria-hidden="true" />
              {group.label}
            </button>
            <div id={listId} className="lk-nav-group-items" hidden={!open}>
              {open &&
                groupItems.map((item) => (
                  <Link
                    key={item.section}
                    to={navItemHref(worldId, item)}
                    className={`lk-nav-item${item.section === active ? ' is-active' : ''}`}
                    aria-current={item.section === active ? 'page' : undefined}
                    onClick={onNavigate}
                  >
                    {item.label}
                  </Link>
                ))}
            </div>
          </div>
        );
      })}
      {labEnabled && (
        <Link
          to={`/world/${encodeURIComponent(worldId)}/lab`}
          className={`lk-nav-item lk-nav-lab${active === 'lab' ? ' is-active' : ''}`}
          onClick={onNavigate}
        >
          <span>实验室</span>
          <small>实验功能</small>
        </Link>
      )}
    </nav>
  );
}
