// The map editor: layers (show, hide, lock, order, add, delete), drawing points, lines and areas on
// the active layer, binding a feature to an entry, pan and zoom with the view saved 300 ms after the
// last change, the backup and picture exports, and a guard against leaving an unsaved drawing.
import { Button, Input, Modal, Select, Space, Switch, message } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useBlocker, useNavigate, useParams } from 'react-router';
import { worldMaps } from '../api';
import { fetchMapImage } from '../api/mapImages';
import type { MapFeature, MapLayer, WorldMapRecord } from '../store/records';
import { MapCanvas, type View } from './MapCanvas';
import { download } from './mapUpload';

type Tool = 'select' | 'point' | 'line' | 'polygon';
const TOOLS: { tool: Tool; label: string; semantic: string; name: string; min: number }[] = [
  { tool: 'point', label: '点位', semantic: 'city', name: '新地点', min: 1 },
  { tool: 'line', label: '路线', semantic: 'road', name: '新路线', min: 2 },
  { tool: 'polygon', label: '区域', semantic: 'territory', name: '新区域', min: 3 },
];
const SEMANTIC: [string, string][] = [
  ['city', '城市'], ['capital', '首都'], ['town', '村镇'], ['ruin', '遗迹'], ['port', '港口'], ['country', '国家'],
  ['province', '省区'], ['territory', '地区'], ['river', '河流'], ['road', '道路'], ['sea_route', '航线'],
  ['migration_route', '迁徙路线'], ['battle_route', '战争路线'], ['danger_zone', '危险区'], ['biome', '生态区'],
  ['event_site', '事件地点'], ['custom', '自定义'],
];
const clampZoom = (z: number) => Math.round(Math.min(6, Math.max(0.12, z)) * 100) / 100;

export function MapEditorPage() {
  const { worldId = '', mapId = '' } = useParams();
  const navigate = useNavigate();
  const [map, setMap] = useState<WorldMapRecord | null | undefined>(undefined);
  const [layers, setLayers] = useState<MapLayer[]>([]);
  const [features, setFeatures] = useState<MapFeature[]>([]);
  const [entries, setEntries] = useState<{ id: string; title: string }[]>([]);
  const [imageUrl, setImageUrl] = useState('');
  const [view, setView] = useState<View>({ zoom: 1, panX: 0, panY: 0 });
  const [activeLayer, setActiveLayer] = useState('');
  const [tool, setTool] = useState<Tool>('select');
  const [draft, setDraft] = useState<[number, number][]>([]);
  const [dialog, setDialog] = useState<{ id?: string; name: string; semanticType: string; bindEntryId: string; description: string } | null>(null);
  const [status, setStatus] = useState('');
  const [error, setError] = useState('');
  const [watermark, setWatermark] = useState(true);
  const [newLayer, setNewLayer] = useState('标注层');
  const drag = useRef<{ x: number; y: number; panX: number; panY: number; moved: boolean } | null>(null);
  const viewTimer = useRef<number | undefined>(undefined);

  const reload = useCallback(async () => {
    const opened = await worldMaps.openMap({ worldId, mapId });
    setMap(opened?.map ?? null);
    if (!opened) return;
    setLayers(opened.layers);
    setFeatures(opened.features);
    setActiveLayer((current) => (opened.layers.some((l) => l.id === current) ? current : (opened.layers.find((l) => l.visible && !l.locked)?.id ?? '')));
    return opened.map;
  }, [worldId, mapId]);

  useEffect(() => {
    let revoked = '';
    void reload().then((m) => {
      if (!m) return;
      if (m.viewport) setView({ zoom: m.viewport.zoom, panX: m.viewport.panX, panY: m.viewport.panY });
      void fetchMapImage(worldId, m.baseLayer.assetId).then((url) => {
        revoked = url;
        setImageUrl(url);
      }, (e: Error) => setError(e.message));
      void worldMaps.rememberActiveMap({ worldId, mapId });
      localStorage.setItem(`tidemark:active-map:${worldId}`, mapId);
    });
    void worldMaps.entryChoices({ worldId }).then(setEntries);
    return () => {
      if (revoked) URL.revokeObjectURL(revoked);
      window.clearTimeout(viewTimer.current);
    };
  }, [worldId, mapId, reload]);

  const blocker = useBlocker(draft.length > 0);
  useEffect(() => {
    if (blocker.state !== 'blocked') return;
    if (window.confirm('还有没有保存的地图标注。现在离开会丢失这次绘制，仍要离开吗？')) blocker.proceed();
    else blocker.reset();
  }, [blocker]);
  useEffect(() => {
    if (draft.length === 0) return;
    const warn = (e: BeforeUnloadEvent) => e.preventDefault();
    window.addEventListener('beforeunload', warn);
    return () => window.removeEventListener('beforeunload', warn);
  }, [draft.length]);

  const changeView = (next: View) => {
    setView(next);
    window.clearTimeout(viewTimer.current);
    viewTimer.current = window.setTimeout(() => {
      void worldMaps.updateViewport({ worldId, mapId, viewport: { ...next } }).then(() => setStatus('已保存'), () => setStatus('保存失败，请重试'));
    }, 300);
  };

  const write = async (action: () => Promise<unknown>) => {
    setError('');
    setStatus('保存中...');
    try {
      await action();
      await reload();
      setStatus('已保存');
    } catch (e) {
      setError(e instanceof Error ? e.message : '操作失败，请稍后重试。');
      setStatus('保存失败，请重试');
    }
  };

  const layer = layers.find((l) => l.id === activeLayer);
  const drawable = layer !== undefined && layer.visible && !layer.locked;
  const toolInfo = TOOLS.find((t) => t.tool === tool);
  const toMap = (e: React.PointerEvent<HTMLDivElement>): [number, number] => {
    const r = e.currentTarget.getBoundingClientRect();
    return [Math.round((e.clientX - r.left - view.panX) / view.zoom), Math.round((e.clientY - r.top - view.panY) / view.zoom)];
  };
  const openDialog = () =>
    toolInfo && setDialog({ name: toolInfo.name, semanticType: toolInfo.semantic, bindEntryId: '', description: '' });

  const onPointerDown = (e: React.PointerEvent<HTMLDivElement>) => {
    if (tool === 'select') {
      drag.current = { x: e.clientX, y: e.clientY, panX: view.panX, panY: view.panY, moved: false };
      return;
    }
    if (!drawable || !map) return;
    const [x, y] = toMap(e);
    if (x < 0 || y < 0 || x > map.coordinateSystem.width || y > map.coordinateSystem.height) return;
    const next = [...draft, [x, y] as [number, number]];
    setDraft(next);
    if (tool === 'point') openDialog();
  };
  const onPointerMove = (e: React.PointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d) return;
    const dx = e.clientX - d.x, dy = e.clientY - d.y;
    if (!d.moved && Math.abs(dx) + Math.abs(dy) <= 3) return;
    d.moved = true;
    setView({ ...view, panX: Math.round(d.panX + dx), panY: Math.round(d.panY + dy) });
  };
  const onPointerUp = () => {
    if (drag.current?.moved) changeView(view);
    drag.current = null;
  };

  const saveFeature = () =>
    dialog &&
    write(async () => {
      if (dialog.id) {
        await worldMaps.editFeature({ worldId, mapId, featureId: dialog.id, patch: { name: dialog.name, semanticType: dialog.semanticType, description: dialog.description, bindEntryId: dialog.bindEntryId || null }, viewport: { ...view } });
      } else {
        await worldMaps.createFeature({ worldId, mapId, layerId: activeLayer, featureType: tool, semanticType: dialog.semanticType, name: dialog.name, description: dialog.description, bindEntryId: dialog.bindEntryId || undefined, points: draft, viewport: { ...view } });
        setDraft([]);
      }
      setDialog(null);
    });

  const fit = () => {
    const box = document.querySelector('[data-testid="map-viewport"]')?.getBoundingClientRect();
    if (!map || !box) return;
    const mw = map.coordinateSystem.width, mh = map.coordinateSystem.height;
    const zoom = clampZoom(map.viewport?.zoom ?? Math.min(box.width / mw, box.height / mh, 1));
    changeView({ zoom, panX: Math.round(box.width / 2 - (mw / 2) * zoom), panY: Math.round(box.height / 2 - (mh / 2) * zoom) });
  };
  const saveNow = () =>
    write(async () => {
      window.clearTimeout(viewTimer.current);
      await worldMaps.updateViewport({ worldId, mapId, viewport: { ...view } });
      await worldMaps.rememberActiveMap({ worldId, mapId });
      void message.success('已保存当前地图');
    });
  const deleteMap = async () => {
    if (!map || !window.confirm(`确定删除地图「${map.name}」吗？这会同时删除底图、图层和所有地图元素。`)) return;
    // A pending view save must not bring the deleted map back.
    window.clearTimeout(viewTimer.current);
    await write(() => worldMaps.deleteMap({ worldId, mapId }));
    localStorage.removeItem(`tidemark:active-map:${worldId}`);
    navigate(`/world/${worldId}/map`);
  };
  // Ctrl + wheel zooms around the pointer; the wheel alone scrolls the page.
  const viewRef = useRef(view);
  viewRef.current = view;
  useEffect(() => {
    const box = document.querySelector<HTMLElement>('[data-testid="map-viewport"]');
    if (!box) return;
    const onWheel = (e: WheelEvent) => {
      if (!e.ctrlKey) return;
      e.preventDefault();
      const v = viewRef.current;
      const zoom = clampZoom(v.zoom + (e.deltaY < 0 ? 0.12 : -0.12));
      const r = box.getBoundingClientRect();
      const px = e.clientX - r.left, py = e.clientY - r.top;
      const mx = (px - v.panX) / v.zoom, my = (py - v.panY) / v.zoom;
      changeView({ zoom, panX: Math.round(px - mx * zoom), panY: Math.round(py - my * zoom) });
    };
    box.addEventListener('wheel', onWheel, { passive: false });
    return () => box.removeEventListener('wheel', onWheel);
  });

  const exportSvg = async () => {
    try {
      const out = await worldMaps.exportSvg({ worldId, mapId, watermark, imageHref: imageUrl });
      download(out.fileName.replace(/\.png$/, '.svg'), new Blob([out.svg], { type: 'image/svg+xml' }));
    } catch (e) {
      setError(e instanceof Error ? e.message : '地图图片导出失败，请稍后重试。');
    }
  };
  // The picture is rasterised here from the core's SVG, which embeds the stored image itself: an SVG
  // drawn as an image may not load any other address.
  const exportPng = async () => {
    setError('');
    try {
      const out = await worldMaps.exportSvg({ worldId, mapId, watermark });
      const svgUrl = URL.createObjectURL(new Blob([out.svg], { type: 'image/svg+xml' }));
      const img = new Image();
      await new Promise<void>((resolve, reject) => {
        img.onload = () => resolve();
        img.onerror = () => reject(new Error('地图图片加载失败，无法导出成品图。'));
        img.src = svgUrl;
      }).finally(() => URL.revokeObjectURL(svgUrl));
      const canvas = document.createElement('canvas');
      canvas.width = out.outWidth;
      canvas.height = out.outHeight;
      const ctx = canvas.getContext('2d');
      if (!ctx) throw new Error('无法创建图片导出画布。');
      ctx.drawImage(img, 0, 0, out.outWidth, out.outHeight);
      const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
      if (!blob) throw new Error('地图图片导出失败，请稍后重试。');
      download(out.fileName, blob);
    } catch (e) {
      setError(e instanceof Error ? e.message : '地图图片导出失败，请稍后重试。');
    }
  };
  const exportBackup = async () => {
    const out = await worldMaps.exportBackup({ worldId, mapId });
    download(out.fileName, new Blob([out.text], { type: 'application/json;charset=utf-8' }));
  };

  if (map === null) {
    return (
      <div style={{ padding: 32 }}>
        <h2>没有找到这张地图</h2>
        <p>它可能已经被删除，或者不属于当前世界。返回地图列表后可以选择其他地图。</p>
        <Button onClick={() => navigate(`/world/${worldId}/map`)}>返回地图列表</Button>
      </div>
    );
  }
  const hint = !drawable && tool !== 'select'
    ? '当前图层不可绘制：请选择一个可见且未锁定的图层。'
    : tool === 'select' ? '选择/拖拽：拖动地图调整视图，点击元素查看详情。按住 Ctrl + 鼠标滚轮可以缩放。'
    : tool === 'point' ? '点位：在地图上点击一次，然后保存地点。'
    : tool === 'line' ? `路线：依次点击路线节点，至少 2 个点后可保存。当前 ${draft.length} 个点。`
    : `区域：依次点击区域边界，至少 3 个点后可保存。当前 ${draft.length} 个点。`;
  const visibleLayers = new Set(layers.filter((l) => l.visible).map((l) => l.id));

  return (
    <div style={{ display: 'flex', gap: 16, padding: 16, minHeight: '100vh', background: '#f7f4ee' }}>
      <aside style={{ width: 240 }}>
        <Button onClick={() => navigate(`/world/${worldId}/map`)}>返回地图列表</Button>
        <h2 style={{ fontSize: 18 }}>{map?.name ?? ''}</h2>
        <Button danger size="small" onClick={deleteMap}>删除地图</Button>
        <h3 style={{ fontSize: 15 }}>图层</h3>
        {layers.map((l, i) => (
          <div key={l.id} data-testid="map-layer" style={{ padding: 6, marginBottom: 4, borderRadius: 6, background: l.id === activeLayer ? '#e6dcc8' : '#fff' }}>
            <div onClick={() => setActiveLayer(l.id)} style={{ cursor: 'pointer', fontWeight: 600 }}>{l.name}</div>
            <div style={{ fontSize: 12, color: '#6b6b6b' }}>{`${l.visible ? '可见' : '隐藏'} · ${l.locked ? '锁定' : '可编辑'}`}</div>
            <Space size={4} wrap>
              <Button size="small" onClick={() => write(() => worldMaps.updateLayer({ worldId, mapId, layerId: l.id, patch: { visible: !l.visible }, viewport: { ...view } }))}>{l.visible ? '隐藏' : '显示'}</Button>
              <Button size="small" onClick={() => write(() => worldMaps.updateLayer({ worldId, mapId, layerId: l.id, patch: { locked: !l.locked }, viewport: { ...view } }))}>{l.locked ? '解锁' : '锁定'}</Button>
              <Button size="small" disabled={i === 0} onClick={() => write(() => worldMaps.updateLayer({ worldId, mapId, layerId: l.id, patch: { order: i }, viewport: { ...view } }))}>↑</Button>
              <Button size="small" danger disabled={layers.length <= 1} onClick={() => window.confirm(`确定删除图层「${l.name}」及其所有地图元素吗？`) && write(() => worldMaps.deleteLayer({ worldId, mapId, layerId: l.id, viewport: { ...view } }))}>×</Button>
            </Space>
          </div>
        ))}
        <Space.Compact style={{ marginTop: 8 }}>
          <Input value={newLayer} onChange={(e) => setNewLayer(e.target.value)} aria-label="图层名称" />
          <Button onClick={() => write(() => worldMaps.addLayer({ worldId, mapId, name: newLayer, viewport: { ...view } }))}>新建图层</Button>
        </Space.Compact>
      </aside>
      <main style={{ flex: 1, minWidth: 0 }}>
        <Space wrap style={{ marginBottom: 8 }}>
          <Button type={tool === 'select' ? 'primary' : 'default'} onClick={() => { setTool('select'); setDraft([]); }}>选择/拖拽</Button>
          {TOOLS.map((t) => (
            <Button key={t.tool} type={tool === t.tool ? 'primary' : 'default'} onClick={() => { setTool(t.tool); setDraft([]); }}>{t.label}</Button>
          ))}
          <Button disabled={draft.length === 0} onClick={() => setDraft(draft.slice(0, -1))}>撤销上一点</Button>
          <Button disabled={draft.length === 0} onClick={() => setDraft([])}>取消草稿</Button>
          <Button disabled={!toolInfo || tool === 'point' || draft.length < toolInfo.min} onClick={openDialog}>保存</Button>
          <Button onClick={() => changeView({ ...view, zoom: clampZoom(view.zoom - 0.15) })}>−</Button>
          <span data-testid="map-zoom">{`${Math.round(view.zoom * 100)}%`}</span>
          <Button onClick={() => changeView({ ...view, zoom: clampZoom(view.zoom + 0.15) })}>＋</Button>
          <Button onClick={fit}>适配</Button>
          <Button onClick={saveNow}>保存当前地图</Button>
          <Button onClick={exportBackup}>导出地图备份</Button>
          <Button onClick={exportPng}>导出地图成品图</Button>
          <Button onClick={exportSvg}>导出 SVG</Button>
          <span>显示轻水印</span>
          <Switch checked={watermark} onChange={setWatermark} />
          <span data-testid="map-status">{status}</span>
        </Space>
        <p style={{ margin: '4px 0 8px', color: '#5b5b5b' }}>{hint}</p>
        {error && <p role="alert" style={{ color: '#b42318' }}>{error}</p>}
        {map && (
          <MapCanvas
            imageUrl={imageUrl}
            width={map.coordinateSystem.width}
            height={map.coordinateSystem.height}
            view={view}
            features={features.filter((f) => visibleLayers.has(f.layerId))}
            draft={draft}
            draftType={tool}
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={onPointerUp}
            onSelect={(id) => {
              const f = features.find((x) => x.id === id);
              if (f && tool === 'select') setDialog({ id, name: f.name, semanticType: f.semanticType, bindEntryId: f.bindEntryId ?? '', description: f.description ?? '' });
            }}
          />
        )}
      </main>
      <aside style={{ width: 240 }}>
        <h3 style={{ fontSize: 15 }}>地图元素</h3>
        {features.length === 0 && <p>没有匹配的地图元素。</p>}
        {features.map((f) => (
          <div key={f.id} data-testid="map-feature-row" style={{ padding: 4, borderBottom: '1px solid #e4ddd0' }}>
            <div>{f.name}</div>
            <div style={{ fontSize: 12, color: '#6b6b6b', display: 'flex', gap: 8 }}>
              <span>{SEMANTIC.find(([v]) => v === f.semanticType)?.[1] ?? f.semanticType}</span>
              <span>{f.bindEntryId ? (entries.find((e) => e.id === f.bindEntryId)?.title ?? '条目已删除') : '未绑定'}</span>
            </div>
          </div>
        ))}
      </aside>
      <Modal
        open={dialog !== null}
        title={dialog?.id ? '编辑地图元素' : '保存地图元素'}
        okText={dialog?.id ? '保存修改' : '保存元素'}
        cancelText="取消"
        okButtonProps={{ disabled: !dialog?.name.trim() }}
        onOk={saveFeature}
        onCancel={() => setDialog(null)}
      >
        {dialog && (
          <Space direction="vertical" style={{ width: '100%' }}>
            <label>名称<Input value={dialog.name} onChange={(e) => setDialog({ ...dialog, name: e.target.value })} /></label>
            <label>类型<Select style={{ width: '100%' }} value={dialog.semanticType} onChange={(v) => setDialog({ ...dialog, semanticType: v })} options={SEMANTIC.map(([value, label]) => ({ value, label }))} /></label>
            <label>绑定条目<Select data-testid="map-bind-entry" style={{ width: '100%' }} value={dialog.bindEntryId} onChange={(v) => setDialog({ ...dialog, bindEntryId: v })} options={[{ value: '', label: '不绑定条目' }, ...entries.map((e) => ({ value: e.id, label: e.title }))]} /></label>
            <label>备注<Input.TextArea value={dialog.description} onChange={(e) => setDialog({ ...dialog, description: e.target.value })} /></label>
            {dialog.id && (
              <Space>
                {dialog.bindEntryId && (
                  <Button onClick={() => navigate(`/world/${worldId}/entries/${dialog.bindEntryId}?returnTo=${encodeURIComponent(`/world/${worldId}/map/${mapId}/edit`)}`)}>打开绑定条目</Button>
                )}
                <Button
                  danger
                  onClick={() => {
                    const id = dialog.id!;
                    if (window.confirm(`确定删除「${dialog.name}」吗？`)) {
                      setDialog(null);
                      void write(() => worldMaps.deleteFeature({ worldId, mapId, featureId: id, viewport: { ...view } }));
                    }
                  }}
                >
                  删除元素
                </Button>
              </Space>
            )}
          </Space>
        )}
      </Modal>
    </div>
  );
}
