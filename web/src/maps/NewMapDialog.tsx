// The "新建地图" dialog: a name, a description and the base image file; choosing the file creates
// the map at once. The file field is cleared after a refusal and after success.
import { Input, Modal, Space } from 'antd';
import { useRef, useState } from 'react';
import { worldMaps } from '../api';
import type { WorldMapRecord } from '../store/records';
import { failureText } from './mapExports';
import { readImageFile } from './mapUpload';

export function NewMapDialog(props: { worldId: string; open: boolean; onClose: () => void; onCreated: (map: WorldMapRecord) => void }) {
  const [name, setName] = useState('世界地图');
  const [description, setDescription] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  const create = async (file: File) => {
    setError('');
    setBusy(true);
    try {
      // The core checks the type and size first; a file the browser cannot decode is no image.
      const image = await readImageFile(file).catch(() => ({ base64: '', width: 0, height: 0 }));
      const made = await worldMaps.createMapFromUpload({ worldId: props.worldId, fileName: file.name, mimeType: file.type, name, description, ...image });
      setName('世界地图');
      setDescription('');
      props.onCreated(made.map);
    } catch (e) {
      setError(failureText(e));
    } finally {
      setBusy(false);
      if (fileInput.current) fileInput.current.value = '';
    }
  };

  return (
    <Modal open={props.open} title="新建地图" footer={null} onCancel={props.onClose}>
      <Space orientation="vertical" style={{ width: '100%' }}>
        <label>地图名称<Input value={name} onChange={(e) => setName(e.target.value)} aria-label="地图名称" /></label>
        <label>地图描述<Input.TextArea value={description} onChange={(e) => setDescription(e.target.value)} aria-label="地图描述" /></label>
        <label>
          <div>底图文件</div>
          <input
            ref={fileInput}
            type="file"
            accept="image/png,image/jpeg,image/webp"
            disabled={busy}
            data-testid="map-file"
            onChange={(e) => {
              const file = e.target.files?.[0];
              if (file) void create(file);
            }}
          />
        </label>
        <p style={{ color: '#6b6b6b', margin: 0 }}> 支持 PNG / JPG / WEBP，建议 15MB 以内。选择文件后会立即保存到当前世界；点位、路线、区域点击“保存元素”后会自动持久化。 </p>
        {error && <p role="alert" style={{ color: '#b42318', margin: 0 }}>{error}</p>}
      </Space>
    </Modal>
  );
}
