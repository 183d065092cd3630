// The detail drawer of a selected feature: its type, name and note, the bound entry, its layer and
// geometry, and the ways to edit it, open the bound entry or delete it.
import { Button, Descriptions, Drawer, Space } from 'antd';
import type { MapFeature, MapLayer } from '../store/records';
import { semanticLabel } from './mapVocabulary';

export function FeatureDrawer(props: {
  feature: MapFeature | undefined;
  layers: MapLayer[];
  entries: { id: string; title: string }[];
  onClose: () => void;
  onEdit?: (f: MapFeature) => void;
  onOpenEntry: (entryId: string) => void;
  onDelete?: (f: MapFeature) => void;
}) {
  const f = props.feature;
  const bound = !f?.bindEntryId ? '未绑定' : (props.entries.find((e) => e.id === f.bindEntryId)?.title ?? '条目已删除');
  const layer = f && (props.layers.find((l) => l.id === f.layerId)?.name ?? '图层已删除');
  return (
    <Drawer open={f !== undefined} onClose={props.onClose} title={f ? semanticLabel(f.semanticType) : ''} size={360} mask={false}>
      {f && (
        <div data-testid="map-feature-details">
          <Space orientation="vertical" style={{ width: '100%' }} size="middle">
            <h3 style={{ margin: 0 }}>{f.name}</h3>
            <p style={{ margin: 0, color: '#5b5b5b', whiteSpace: 'pre-wrap' }}>{f.description || '暂无备注。'}</p>
            <Descriptions column={1} size="small" bordered>
              <Descriptions.Item label="绑定条目">{bound}</Descriptions.Item>
              <Descriptions.Item label="所属图层">{layer}</Descriptions.Item>
              <Descriptions.Item label="几何类型">{String((f.geometry as { type?: unknown } | undefined)?.type ?? '')}</Descriptions.Item>
            </Descriptions>
            <Space wrap>
              {props.onEdit && <Button onClick={() => props.onEdit!(f)}>编辑元素</Button>}
              <Button disabled={!f.bindEntryId} onClick={() => f.bindEntryId && props.onOpenEntry(f.bindEntryId)}>打开绑定条目</Button>
              {props.onDelete && <Button danger onClick={() => props.onDelete!(f)}>删除元素</Button>}
            </Space>
          </Space>
        </div>
      )}
    </Drawer>
  );
}
