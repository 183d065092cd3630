// The workspace navigation: groups of items, the active one highlighted, groups folding.
import { useEffect, useId, useState } from 'react';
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
  // The user's own choice per group. Without one, the first group and the group of the open page
  // are open; a group closed by hand opens again when the page moves to one of its items.
  const [chosen, setChosen] = useState<ReadonlyMap<NavGroup, boolean>>(() => new Map());
  const activeGroup = items.find((i) => i.section === active)?.group;
  useEffect(() => {
    if (!activeGroup) return;
    setChosen((prev) => {
      if (prev.get(activeGroup) !== false) return prev;
      const next = new Map(prev);
      next.delete(activeGroup);
      return next;
    });
  }, [active, activeGroup]);
  const toggle = (g: NavGroup, open: boolean) => setChosen((prev) => new Map(prev).set(g, !open));

  return (
    <nav className="lk-workspace-nav" aria-label="世界导航">
      {NAV_GROUPS.map((group) => {
        const groupItems = items.filter((i) => i.group === group.key);
        if (groupItems.length === 0) return null;
        const open = chosen.get(group.key) ?? (group.key === 'build' || group.key === activeGroup);
        const listId = `${idPrefix}-${group.key}`;
        return (
          <div key={group.key} className="lk-nav-group">
            <button
              type="button"
              className="lk-nav-group-title"
              aria-expanded={open}
              aria-controls={listId}
              onClick={() => toggle(group.key, open)}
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
