// The map manager: the world's maps newest first, creating a map from an uploaded image, and the way
// into each map's editor.
import { Button, Empty, Input, List, message } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { worldMaps } from '../api';
import type { WorldMapRecord } from '../store/records';
import { readImageFile } from './mapUpload';

export function MapManagerPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const [maps, setMaps] = useState<WorldMapRecord[]>([]);
  const [name, setName] = useState('世界地图');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const fileInput = useRef<HTMLInputElement>(null);

  const reload = useCallback(() => worldMaps.listMaps({ worldId }).then(setMaps), [worldId]);
  useEffect(() => {
    void reload();
  }, [reload]);

  const createFromFile = async (file: File) => {
    setError('');
    setBusy(true);
    try {
      const image = await readImageFile(file).catch(() => {
        throw new Error('仅支持 PNG / JPG / WEBP 图片。');
      });
      const made = await worldMaps.createMapFromUpload({ worldId, fileName: file.name, mimeType: file.type, name, ...image });
      void message.success(`已创建「${made.map.name}」`);
      navigate(`/world/${worldId}/map/${made.map.id}/edit`);
    } catch (e) {
      setError(e instanceof Error ? e.message : '操作失败，请稍后重试。');
    } finally {
      setBusy(false);
      if (fileInput.current) fileInput.current.value = '';
    }
  };

  return (
    <div style={{ padding: 24, maxWidth: 960 }}>
      <h1 style={{ fontSize: 22 }}>世界地图</h1>
      <div style={{ display: 'flex', gap: 12, alignItems: 'center', flexWrap: 'wrap', marginBottom: 8 }}>
        <span>新建地图</span>
        <Input style={{ width: 200 }} value={name} onChange={(e) => setName(e.target.value)} aria-label="地图名称" />
        <label>
          <span style={{ marginRight: 8 }}>底图文件</span>
          <input
            ref={fileInput}
            type="file"
            accept="image/png,image/jpeg,image/webp"
            disabled={busy}
            data-testid="map-file"
            onChange={(e) => {
              const file = e.target.files?.[0];
              if (file) void createFromFile(file);
            }}
          />
        </label>
      </div>
      <p style={{ color: '#6b6b6b' }}>支持 PNG / JPG / WEBP，建议 15MB 以内。选择文件后会立即保存到当前世界；点位、路线、区域点击“保存元素”后会自动持久化。</p>
      <label>
        <span style={{ marginRight: 8 }}>导入地图备份</span>
        <input
          type="file"
          accept=".wmap,application/json"
          data-testid="map-backup-file"
          onChange={(e) => {
            const file = e.target.files?.[0];
            e.target.value = '';
            if (!file) return;
            setError('');
            void file
              .text()
              .then((text) => worldMaps.importBackup({ worldId, text }))
              .then(() => reload())
              .catch((err: unknown) => setError(err instanceof Error ? err.message : '操作失败，请稍后重试。'));
          }}
        />
      </label>
      {error && <p role="alert" style={{ color: '#b42318' }}>{error}</p>}
      {maps.length === 0 ? (
        <Empty description="还没有可用地图" />
      ) : (
        <List
          bordered
          dataSource={maps}
          renderItem={(m) => (
            <List.Item actions={[<Button key="edit" type="primary" onClick={() => navigate(`/world/${worldId}/map/${m.id}/edit`)}>编辑</Button>]}>
              <List.Item.Meta title={m.name} description={`${m.coordinateSystem.width} × ${m.coordinateSystem.height}`} />
            </List.Item>
          )}
        />
      )}
    </div>
  );
}
