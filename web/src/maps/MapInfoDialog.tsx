// The "编辑地图信息" dialog: a map's name (never blank) and description.
import { Input, Modal, Space } from 'antd';
import { useEffect, useState } from 'react';
import type { WorldMapRecord } from '../store/records';

export function MapInfoDialog(props: { map: WorldMapRecord | undefined; open: boolean; onSave: (name: string, description: string) => Promise<void>; onClose: () => void }) {
  const [name, setName] = useState('');
  const [description, setDescription] = useState('');
  const [error, setError] = useState('');
  const [saving, setSaving] = useState(false);
  useEffect(() => {
    if (!props.open) return;
    setName(props.map?.name ?? '');
    setDescription(props.map?.description ?? '');
    setError('');
  }, [props.open, props.map]);
  const save = async () => {
    if (!name.trim()) {
      setError('地图名称不能为空。');
      return;
    }
    setSaving(true);
    try {
      await props.onSave(name, description);
      props.onClose();
    } catch (e) {
      setError(e instanceof Error ? e.message : '操作失败，请稍后重试。');
    } finally {
      setSaving(false);
    }
  };
  return (
    <Modal open={props.open} title="编辑地图信息" okText="保存地图信息" cancelText="取消" confirmLoading={saving} onOk={save} onCancel={props.onClose} destroyOnHidden>
      <Space orientation="vertical" style={{ width: '100%' }}>
        <label>地图名称<Input value={name} onChange={(e) => setName(e.target.value)} /></label>
        <label>地图描述<Input.TextArea value={description} onChange={(e) => setDescription(e.target.value)} /></label>
        {error && <p role="alert" style={{ color: '#b42318', margin: 0 }}>{error}</p>}
      </Space>
    </Modal>
  );
}
