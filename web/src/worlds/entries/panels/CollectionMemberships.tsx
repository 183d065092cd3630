// The collections ("设定包") that hold the stored entry, each with its path, and the way to the
// collections page where they are arranged.
import { Button, Tag } from 'antd';
import { useCallback } from 'react';
import { useNavigate } from 'react-router';
import { entryEditor } from '../../../api';
import { usePanelData } from './usePanelData';
import './panels.css';

interface Props {
  worldId: string;
  entryId: string | undefined;
}

interface Membership {
  folderId: string;
  title: string;
  path: string;
}

const KINDS = ['tree', 'entry'] as const;
const NONE: Membership[] = [];

export const collectionsRoute = (worldId: string) => `/world/${encodeURIComponent(worldId)}/collections`;

export function CollectionMemberships({ worldId, entryId }: Props) {
  const navigate = useNavigate();
  const read = useCallback(
    () => entryEditor.collectionMemberships({ worldId, entryId: entryId ?? '' }),
    [worldId, entryId],
  );
  const { data } = usePanelData<Membership[]>(worldId, KINDS, entryId ? read : null, NONE);
  const memberships = data ?? [];
  return (
    <div className="lk-entry-panel lk-collection-memberships" aria-label="设定包收录">
      <div className="lk-entry-panel-head">
        <h3>设定包收录</h3>
        <Button size="small" onClick={() => navigate(collectionsRoute(worldId))}>
          打开设定包
        </Button>
      </div>
      {memberships.length === 0 ? (
        <p className="lk-muted">当前设定还没有加入任何设定包。需要跨分类整理时，可以到“设定包”页面把它收纳到某个主题里。</p>
      ) : (
        <div className="lk-membership-list">
          {memberships.map((m) => (
            <Tag key={m.folderId} color="geekblue" title={m.path}>
              {m.path}
            </Tag>
          ))}
        </div>
      )}
    </div>
  );
}
