// The layer list of the editor: choose the active layer, show or hide, lock or unlock, move up,
// delete ("×", never the last), and the "新建图层" dialog.
import { Button, Input, Modal, Space } from 'antd';
import { useState } from 'react';
import type { MapLayer } from '../store/records';

export function MapLayersPanel(props: {
  layers: MapLayer[];
  activeId: string;
  onActivate: (id: string) => void;
  onPatch: (layer: MapLayer, patch: { visible?: boolean; locked?: boolean; order?: number }) => void;
  onDelete: (layer: MapLayer) => void;
  onCreate: (name: string) => Promise<boolean>;
}) {
  const [creating, setCreating] = useState(false);
  const [name, setName] = useState('标注层');
  return (
    <div>
      <h3 style={{ fontSize: 15 }}>图层</h3>
      {props.layers.map((l, i) => (
        <div key={l.id} data-testid="map-layer" style={{ padding: 6, marginBottom: 4, borderRadius: 6, background: l.id === props.activeId ? '#e6dcc8' : '#fff' }}>
          <div onClick={() => props.onActivate(l.id)} style={{ cursor: 'pointer', fontWeight: 600 }}>{l.name}</div>
          <div style={{ fontSize: 12, color: '#6b6b6b' }}>{`${l.visible ? '可见' : '隐藏'} · ${l.locked ? '锁定' : '可编辑'}`}</div>
          <Space size={4} wrap>
            <Button size="small" onClick={() => props.onPatch(l, { visible: !l.visible })}>{l.visible ? '隐藏' : '显示'}</Button>
            <Button size="small" onClick={() => props.onPatch(l, { locked: !l.locked })}>{l.locked ? '解锁' : '锁定'}</Button>
            <Button size="small" disabled={i === 0} onClick={() => props.onPatch(l, { order: i })}>↑</Button>
            <Button size="small" danger onClick={() => props.onDelete(l)}>×</Button>
          </Space>
        </div>
      ))}
      <Button style={{ marginTop: 8 }} onClick={() => { setName('标注层'); setCreating(true); }}>新建图层</Button>
      <Modal
        open={creating}
        title="新建图层"
        okText="创建图层"
        cancelText="取消"
        okButtonProps={{ disabled: !name.trim() }}
        onOk={async () => { if (await props.onCreate(name)) setCreating(false); }}
        onCancel={() => setCreating(false)}
        destroyOnHidden
      >
        <label>图层名称<Input value={name} onChange={(e) => setName(e.target.value)} aria-label="图层名称" /></label>
      </Modal>
    </div>
  );
}
