// The map manager: the world's maps newest first, a read-only preview of the chosen map (the one
// asked for, else the remembered one, else the flagged one, else the newest), creating a map from an
// uploaded image, the map's information, manual save, exports, deletion and backup import.
import { Button, Empty, List, Space } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { worldMaps } from '../api';
import type { WorldMapRecord } from '../store/records';
import { useDeviceSupported } from './deviceSupport';
import { MapCanvas } from './MapCanvas';
import { MapDeviceNotice } from './MapDeviceNotice';
import { exportMapBackup, exportMapPicture, failureText } from './mapExports';
import { MapGuideButton } from './MapGuideDialog';
import { MapInfoDialog } from './MapInfoDialog';
import { activeMapKey, visibleFeatures } from './mapVocabulary';
import { NewMapDialog } from './NewMapDialog';
import { useMapDocument } from './useMapDocument';
import { useMapSaving, type Viewport } from './useMapSaving';
import { WatermarkSwitch } from './WatermarkSwitch';

const PREVIEW_HEIGHT = 420;

/** The map to show: the stored preference when it still exists, else the flagged map, else the newest. */
function chooseMap(maps: WorldMapRecord[], preferred: string | null): WorldMapRecord | undefined {
  return maps.find((m) => m.id === preferred) ?? maps.find((m) => m.isActive) ?? maps[0];
}

export function MapManagerPage() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const supported = useDeviceSupported();
  const [maps, setMaps] = useState<WorldMapRecord[] | undefined>(undefined);
  const [openId, setOpenId] = useState<string | undefined>(undefined);
  const [error, setError] = useState('');
  const [creating, setCreating] = useState(false);
  const [infoOpen, setInfoOpen] = useState(false);
  const [watermark, setWatermark] = useState(true);
  const doc = useMapDocument(worldId, openId);
  const saving = useMapSaving(worldId, doc.map, setError);

  const remember = useCallback(
    (m: WorldMapRecord) => {
      localStorage.setItem(activeMapKey(worldId), m.id);
      void worldMaps.rememberActiveMap({ worldId, mapId: m.id }).catch(() => undefined);
    },
    [worldId],
  );
  const load = useCallback(async () => {
    try {
      const list = await worldMaps.listMaps({ worldId });
      setMaps(list);
      const chosen = chooseMap(list, localStorage.getItem(activeMapKey(worldId)));
      setOpenId(chosen?.id);
      if (chosen && !(chosen.isActive && localStorage.getItem(activeMapKey(worldId)) === chosen.id)) remember(chosen);
    } catch (e) {
      setError(failureText(e));
      setMaps([]);
    }
  }, [worldId, remember]);
  useEffect(() => {
    if (supported && maps === undefined) void load();
  }, [supported, maps, load]);

  const open = (m: WorldMapRecord) => {
    setOpenId(m.id);
    remember(m);
  };
  const editorOf = (id: string) => `/world/${worldId}/map/${id}/edit`;
  const visibleLayerIds = useMemo(() => new Set(doc.layers.filter((l) => l.visible).map((l) => l.id)), [doc.layers]);
  const shown = useMemo(() => visibleFeatures(doc.features, visibleLayerIds, '', () => undefined), [doc.features, visibleLayerIds]);
  const previewRef = useRef<HTMLDivElement>(null);
  const [previewWidth, setPreviewWidth] = useState(720);
  useEffect(() => {
    const el = previewRef.current;
    if (!el) return;
    const watch = new ResizeObserver(() => setPreviewWidth(el.clientWidth || 720));
    watch.observe(el);
    return () => watch.disconnect();
  }, [doc.map?.id]);
  // The preview always shows the whole picture, centred.
  const fitted = useMemo(() => {
    const mw = doc.map?.coordinateSystem.width ?? 1200, mh = doc.map?.coordinateSystem.height ?? 800;
    const zoom = Math.min(previewWidth / mw, PREVIEW_HEIGHT / mh, 1);
    return { zoom, panX: Math.round((previewWidth - mw * zoom) / 2), panY: Math.round((PREVIEW_HEIGHT - mh * zoom) / 2) };
  }, [doc.map, previewWidth]);

  const deleteMap = async () => {
    const m = doc.map;
    if (!m || !window.confirm(`确定删除地图「${m.name}」吗？这会同时删除底图、图层和所有地图元素。`)) return;
    saving.cancelViewWrite();
    const done = await saving.run(() => worldMaps.deleteMap({ worldId, mapId: m.id }).then(() => true));
    if (!done) return;
    const rest = (maps ?? []).filter((x) => x.id !== m.id);
    setMaps(rest);
    if (rest[0]) open(rest[0]);
    else {
      setOpenId(undefined);
      localStorage.removeItem(activeMapKey(worldId));
    }
  };
  const exporting = (action: () => Promise<void>, fallback: string) => () => {
    setError('');
    action().catch((e: unknown) => setError(failureText(e, fallback)));
  };

  if (!supported) return <MapDeviceNotice />;
  const current = doc.map ?? undefined;
  return (
    <div style={{ padding: 24, maxWidth: 1200 }}>
      <div style={{ display: 'flex', alignItems: 'center', gap: 12 }}>
        <h1 style={{ fontSize: 22, margin: 0 }}>世界地图</h1>
        <span data-testid="map-status" style={{ color: '#5b5b5b' }}>{saving.statusText}</span>
        <span style={{ flex: 1 }} />
        <MapGuideButton />
      </div>
      <Space wrap style={{ margin: '12px 0' }}>
        <Button type="primary" onClick={() => setCreating(true)}>新建地图</Button>
        <Button disabled={!current} onClick={() => current && navigate(editorOf(current.id))}>进入地图编辑</Button>
        <Button disabled={!current} onClick={() => setInfoOpen(true)}>编辑地图信息</Button>
        <Button onClick={() => void saving.saveNow(current?.viewport as Viewport | undefined)}>保存当前地图</Button>
        <Button disabled={!current} onClick={exporting(() => exportMapBackup(worldId, current!.id), '操作失败，请稍后重试。')}>导出地图备份</Button>
        <Button disabled={!current} onClick={exporting(() => exportMapPicture(worldId, current!.id, watermark), '地图图片导出失败，请稍后重试。')}>导出地图成品图</Button>
        <WatermarkSwitch checked={watermark} onChange={setWatermark} />
        <Button danger disabled={!current} onClick={deleteMap}>删除地图</Button>
      </Space>
      <div style={{ marginBottom: 8 }}>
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
                .then(() => load())
                .catch((err: unknown) => setError(failureText(err)));
            }}
          />
        </label>
      </div>
      {(error || doc.imageError) && <p role="alert" style={{ color: '#b42318' }}>{error || doc.imageError}</p>}
      {maps !== undefined && maps.length === 0 ? (
        <Empty description={<><div style={{ fontWeight: 600 }}>还没有可用地图</div><div>上传一张地图底图后，就可以添加点位、路线、区域，并绑定世界观条目。</div></>} />
      ) : (
        <div style={{ display: 'flex', gap: 16, alignItems: 'flex-start' }}>
          <List
            bordered
            style={{ width: 340, flexShrink: 0 }}
            dataSource={maps ?? []}
            renderItem={(m) => (
              <List.Item
                data-testid="map-list-item"
                style={{ cursor: 'pointer', background: m.id === openId ? '#efe6d4' : undefined }}
                onClick={() => open(m)}
                actions={[<Button key="edit" size="small" onClick={(e) => { e.stopPropagation(); navigate(editorOf(m.id)); }}>编辑</Button>]}
              >
                <List.Item.Meta title={m.name} description={`${m.coordinateSystem.width} × ${m.coordinateSystem.height}`} />
              </List.Item>
            )}
          />
          {current && (
            <div ref={previewRef} style={{ flex: 1, minWidth: 0 }} data-testid="map-preview">
              <MapCanvas
                imageUrl={doc.imageUrl}
                width={current.coordinateSystem.width}
                height={current.coordinateSystem.height}
                view={fitted}
                viewHeight={PREVIEW_HEIGHT}
                features={shown}
                onSelect={() => navigate(editorOf(current.id))}
              />
              {current.description && <p style={{ color: '#5b5b5b' }}>{current.description}</p>}
            </div>
          )}
        </div>
      )}
      <NewMapDialog
        worldId={worldId}
        open={creating}
        onClose={() => setCreating(false)}
        onCreated={(m) => {
          setCreating(false);
          remember(m);
          navigate(editorOf(m.id));
        }}
      />
      <MapInfoDialog
        map={current}
        open={infoOpen}
        onClose={() => setInfoOpen(false)}
        onSave={async (name, description) => {
          if (!current) return;
          await worldMaps.updateMapInfo({ worldId, mapId: current.id, name, description });
          await doc.reload();
          setMaps(await worldMaps.listMaps({ worldId }));
        }}
      />
    </div>
  );
}
