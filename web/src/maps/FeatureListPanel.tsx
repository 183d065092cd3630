// The list of the features on screen with their semantic labels, and the search over name, note,
// label and bound entry title. Memoised: a pan or zoom of the map never rebuilds the rows.
import { Input } from 'antd';
import { memo } from 'react';
import type { MapFeature } from '../store/records';
import { semanticLabel } from './mapVocabulary';

export const FeatureListPanel = memo(function FeatureListPanel(props: {
  features: MapFeature[];
  entries: { id: string; title: string }[];
  search: string;
  selectedId?: string;
  onSearch: (text: string) => void;
  onSelect: (id: string) => void;
}) {
  const titles = new Map(props.entries.map((e) => [e.id, e.title]));
  return (
    <div>
      <h3 style={{ fontSize: 15 }}>地图元素</h3>
      <Input.Search allowClear value={props.search} onChange={(e) => props.onSearch(e.target.value)} placeholder="搜索地点 / 区域 / 路线 / 绑定条目" aria-label="搜索地点 / 区域 / 路线 / 绑定条目" style={{ marginBottom: 8 }} />
      {props.features.length === 0 && <p style={{ color: '#6b6b6b' }}>没有匹配的地图元素。</p>}
      <div style={{ maxHeight: 'calc(100vh - 220px)', overflowY: 'auto' }}>
        {props.features.map((f) => (
          <div
            key={f.id}
            data-testid="map-feature-row"
            onClick={() => props.onSelect(f.id)}
            style={{ padding: 4, borderBottom: '1px solid #e4ddd0', cursor: 'pointer', background: f.id === props.selectedId ? '#efe6d4' : undefined }}
          >
            <div>{f.name}</div>
            <div style={{ fontSize: 12, color: '#6b6b6b', display: 'flex', gap: 8 }}>
              <span>{semanticLabel(f.semanticType)}</span>
              <span>{f.bindEntryId ? (titles.get(f.bindEntryId) ?? '条目已删除') : '未绑定'}</span>
            </div>
          </div>
        ))}
      </div>
    </div>
  );
});
