// The map editor: layers, drawing points, lines and areas on the active layer, binding a feature to
// an entry, the feature list with its search and the detail drawer, pan and zoom with the view
// saved 300 ms after the last change, map information, manual save, exports and deletion, the
// device check and a guard against leaving an unsaved drawing or a failed save.
import { Button, Space, Switch, Tooltip } from 'antd';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useBlocker, useLocation, useNavigate, useParams } from 'react-router';
import { worldMaps } from '../api';
import type { MapFeature, MapLayer } from '../store/records';
import { useDeviceSupported } from './deviceSupport';
import { FeatureDialog, type FeatureForm } from './FeatureDialog';
import { FeatureDrawer } from './FeatureDrawer';
import { featureIdAt } from './FeatureLayer';
import { FeatureListPanel } from './FeatureListPanel';
import { MapCanvas } from './MapCanvas';
import { MapDeviceNotice } from './MapDeviceNotice';
import { exportMapBackup, exportMapPicture, exportMapSvg, failureText } from './mapExports';
import { MapGuideButton } from './MapGuideDialog';
import { MapInfoDialog } from './MapInfoDialog';
import { MapLayersPanel } from './MapLayersPanel';
import { activeMapKey, clampZoom, DRAW_TOOLS, visibleFeatures, type Point, type Tool } from './mapVocabulary';
import { useMapDocument } from './useMapDocument';
import { useMapSaving } from './useMapSaving';
import { useMapView } from './useMapView';
import { WatermarkSwitch } from './WatermarkSwitch';

const HINTS: Record<Tool, (n: number) => string> = {
  select: () => '选择/拖拽：拖动地图调整视图，点击元素查看详情。按住 Ctrl + 鼠标滚轮可以缩放。',
  point: () => '点位：在地图上点击一次，然后保存地点。',
  line: (n) => `路线：依次点击路线节点，至少 2 个点后可保存。当前 ${n} 个点。`,
  polygon: (n) => `区域：依次点击区域边界，至少 3 个点后可保存。当前 ${n} 个点。`,
};

export function MapEditorPage() {
  const { worldId = '', mapId = '' } = useParams();
  const navigate = useNavigate();
  const location = useLocation();
  const supported = useDeviceSupported();
  const doc = useMapDocument(worldId, mapId);
  const { map, layers, features, entries } = doc;
  const [error, setError] = useState('');
  const saving = useMapSaving(worldId, map, setError);
  const [activeLayer, setActiveLayer] = useState('');
  const [tool, setTool] = useState<Tool>('select');
  const [draft, setDraft] = useState<Point[]>([]);
  const [form, setForm] = useState<FeatureForm | null>(null);
  const [selectedId, setSelectedId] = useState<string | undefined>(undefined);
  const [search, setSearch] = useState('');
  const [watermark, setWatermark] = useState(true);
  const [infoOpen, setInfoOpen] = useState(false);
  const [leftOpen, setLeftOpen] = useState(true);
  const [rightOpen, setRightOpen] = useState(() => window.innerWidth >= 1280);
  const boxRef = useRef<HTMLDivElement>(null);
  const { view, setView, viewRef, viewportOf, fit, changeView } = useMapView(boxRef, map, saving.scheduleViewWrite, supported);
  const drag = useRef<{ x: number; y: number; panX: number; panY: number; moved: boolean } | null>(null);
  // Opening: the first visible unlocked layer, no draft or selection, the saved view, remembered.
  const openedId = useRef('');
  useEffect(() => {
    if (!map || openedId.current === map.id || !boxRef.current) return;
    openedId.current = map.id;
    setActiveLayer(layers.find((l) => l.visible && !l.locked)?.id ?? layers[0]?.id ?? '');
    setDraft([]);
    setSelectedId(undefined);
    setTool('select');
    fit(true);
    if (!(map.isActive && localStorage.getItem(activeMapKey(worldId)) === map.id)) {
      localStorage.setItem(activeMapKey(worldId), map.id);
      void worldMaps.rememberActiveMap({ worldId, mapId: map.id }).catch(() => undefined);
    }
  }, [map, layers, worldId, fit, supported]);

  // Becoming unsupported closes the dialogs and drops the drawing.
  useEffect(() => {
    if (supported) return;
    setForm(null);
    setInfoOpen(false);
    setSelectedId(undefined);
    setDraft([]);
    setTool('select');
  }, [supported]);

  const pending = draft.length > 0 || saving.state === 'saving' || saving.state === 'error';
  const blocker = useBlocker(({ currentLocation, nextLocation }) => pending && currentLocation.pathname !== nextLocation.pathname);
  useEffect(() => {
    if (blocker.state !== 'blocked') return;
    const text = draft.length > 0 ? '还有没有保存的地图标注。现在离开会丢失这次绘制，仍要离开吗？' : '地图仍在保存，或最近一次保存没有成功。仍要离开吗？';
    if (window.confirm(text)) blocker.proceed();
    else blocker.reset();
  }, [blocker, draft.length]);
  useEffect(() => {
    if (!pending) return;
    const warn = (e: BeforeUnloadEvent) => e.preventDefault();
    window.addEventListener('beforeunload', warn);
    return () => window.removeEventListener('beforeunload', warn);
  }, [pending]);

  const write = async (action: () => Promise<unknown>) => {
    const ok = (await saving.run(async () => { await action(); return true; })) === true;
    await doc.reload();
    return ok;
  };

  const layer = layers.find((l) => l.id === activeLayer);
  const drawable = layer !== undefined && layer.visible && !layer.locked;
  const toolInfo = DRAW_TOOLS.find((t) => t.tool === tool);
  const chooseTool = (next: Tool) => {
    if (next !== tool) setDraft([]);
    setTool(next);
  };
  const openNewFeature = () => toolInfo && setForm({ name: toolInfo.name, semanticType: toolInfo.semantic, bindEntryId: '', description: '' });

  const onPointerDown = (e: React.PointerEvent<HTMLDivElement>) => {
    if (tool === 'select') {
      drag.current = { x: e.clientX, y: e.clientY, panX: view.panX, panY: view.panY, moved: false };
      return;
    }
    if (!drawable || !map) return;
    const r = e.currentTarget.getBoundingClientRect();
    const x = Math.round((e.clientX - r.left - view.panX) / view.zoom), y = Math.round((e.clientY - r.top - view.panY) / view.zoom);
    if (x < 0 || y < 0 || x > map.coordinateSystem.width || y > map.coordinateSystem.height) return;
    setDraft([...draft, [x, y]]);
    if (tool === 'point') openNewFeature();
  };
  const onPointerMove = (e: React.PointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    if (!d) return;
    const dx = e.clientX - d.x, dy = e.clientY - d.y;
    if (!d.moved && Math.abs(dx) + Math.abs(dy) <= 3) return;
    d.moved = true;
    setView({ ...viewRef.current, panX: Math.round(d.panX + dx), panY: Math.round(d.panY + dy) });
  };
  // In "选择/拖拽" a press on a feature may still start a drag; only a press without a drag selects.
  const onPointerUp = (e: React.PointerEvent<HTMLDivElement>) => {
    const d = drag.current;
    drag.current = null;
    if (!d) return;
    if (d.moved) changeView(viewRef.current);
    else {
      const id = featureIdAt(e.target);
      if (id) setSelectedId(id);
    }
  };

  const saveFeature = async () => {
    if (!form) return;
    const vp = viewportOf(view);
    if (form.id) {
      const ok = await write(() => worldMaps.editFeature({ worldId, mapId, featureId: form.id!, patch: { name: form.name, semanticType: form.semanticType, description: form.description, bindEntryId: form.bindEntryId || null }, viewport: vp }));
      if (ok) setForm(null);
      return;
    }
    const made = await saving.run(() => worldMaps.createFeature({ worldId, mapId, layerId: activeLayer, featureType: tool, semanticType: form.semanticType, name: form.name, description: form.description, bindEntryId: form.bindEntryId || undefined, points: draft, viewport: vp }));
    await doc.reload();
    if (made) {
      setForm(null);
      setDraft([]);
    }
  };
  const closeForm = () => {
    // A point's draft is its one click: closing the dialog without saving drops it.
    if (!form?.id && tool === 'point') setDraft([]);
    setForm(null);
  };

  const patchLayer = (l: MapLayer, patch: { visible?: boolean; locked?: boolean; order?: number }) =>
    void write(() => worldMaps.updateLayer({ worldId, mapId, layerId: l.id, patch, viewport: viewportOf(view) })).then(() => {
      // Hiding the active layer moves the work to another visible, unlocked one.
      if (patch.visible === false && l.id === activeLayer) {
        const next = layers.find((o) => o.id !== l.id && o.visible && !o.locked);
        if (next) setActiveLayer(next.id);
      }
    });
  const deleteLayer = (l: MapLayer) => {
    if (layers.length <= 1) {
      setError('至少需要保留一个图层。');
      return;
    }
    if (!window.confirm(`确定删除图层「${l.name}」及其所有地图元素吗？`)) return;
    void write(() => worldMaps.deleteLayer({ worldId, mapId, layerId: l.id, viewport: viewportOf(view) })).then(() =>
      setActiveLayer((current) => (current === l.id ? (layers.find((o) => o.id !== l.id)?.id ?? '') : current)),
    );
  };
  const createLayer = async (name: string) => {
    const made = await saving.run(() => worldMaps.addLayer({ worldId, mapId, name, viewport: viewportOf(view) }));
    await doc.reload();
    if (made) setActiveLayer(made.id);
    return made !== undefined;
  };

  const deleteFeature = (f: MapFeature) => {
    if (!window.confirm(`确定删除「${f.name}」吗？`)) return;
    setSelectedId(undefined);
    void write(() => worldMaps.deleteFeature({ worldId, mapId, featureId: f.id, viewport: viewportOf(view) }));
  };
  const deleteMap = async () => {
    if (!map || !window.confirm(`确定删除地图「${map.name}」吗？这会同时删除底图、图层和所有地图元素。`)) return;
    // A pending view save must not bring the deleted map back.
    saving.cancelViewWrite();
    const ok = await saving.run(async () => {
      const others = (await worldMaps.listMaps({ worldId })).filter((m) => m.id !== map.id);
      await worldMaps.deleteMap({ worldId, mapId: map.id });
      return others;
    });
    if (!ok) return;
    if (ok[0]) {
      localStorage.setItem(activeMapKey(worldId), ok[0].id);
      await worldMaps.rememberActiveMap({ worldId, mapId: ok[0].id }).catch(() => undefined);
    } else localStorage.removeItem(activeMapKey(worldId));
    navigate(`/world/${worldId}/map`);
  };
  const exporting = (action: () => Promise<void>, fallback: string) => () => {
    setError('');
    action().catch((e: unknown) => setError(failureText(e, fallback)));
  };

  const visibleLayerIds = useMemo(() => new Set(layers.filter((l) => l.visible).map((l) => l.id)), [layers]);
  const titles = useMemo(() => new Map(entries.map((e) => [e.id, e.title])), [entries]);
  const shown = useMemo(() => visibleFeatures(features, visibleLayerIds, search, (id) => titles.get(id)), [features, visibleLayerIds, search, titles]);
  const selectFeature = useCallback((id: string) => setSelectedId(id), []);
  const backToList = () => navigate(`/world/${worldId}/map`);

  if (!supported) return <MapDeviceNotice onBack={backToList} />;
  if (map === null) {
    return (
      <div style={{ padding: 32 }}>
        {error && <p role="alert" style={{ color: '#b42318' }}>{error}</p>}
        <p role="alert" style={{ color: '#b42318' }}>没有找到这张地图，它可能已被删除，或不属于当前世界。</p>
        <h2>没有找到这张地图</h2>
        <p>它可能已经被删除，或者不属于当前世界。返回地图列表后可以选择其他地图。</p>
        <Button onClick={backToList}>返回地图列表</Button>
      </div>
    );
  }
  const hint = !drawable && tool !== 'select' ? '当前图层不可绘制：请选择一个可见且未锁定的图层。' : HINTS[tool](draft.length);
  const width = map?.coordinateSystem.width ?? 1200, height = map?.coordinateSystem.height ?? 800;

  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 8, padding: 12, minHeight: '100vh', background: '#f7f4ee' }}>
      <header style={{ display: 'flex', alignItems: 'center', gap: 12, flexWrap: 'wrap' }}>
        <Button onClick={backToList}>返回地图列表</Button>
        <h2 style={{ fontSize: 18, margin: 0 }}>{map?.name ?? ''}</h2>
        <span data-testid="map-status" style={{ color: '#5b5b5b' }}>{saving.statusText}</span>
        <span style={{ flex: 1 }} />
        <label><Switch size="small" checked={leftOpen} onChange={setLeftOpen} /> 图层面板</label>
        <label><Switch size="small" checked={rightOpen} onChange={setRightOpen} /> 元素面板</label>
        <MapGuideButton />
      </header>
      <Space wrap>
        <Button type={tool === 'select' ? 'primary' : 'default'} onClick={() => chooseTool('select')}>选择/拖拽</Button>
        {DRAW_TOOLS.map((t) => (
          <Button key={t.tool} type={tool === t.tool ? 'primary' : 'default'} onClick={() => chooseTool(t.tool)}>{t.label}</Button>
        ))}
        <Button disabled={draft.length === 0} onClick={() => setDraft(draft.slice(0, -1))}>撤销上一点</Button>
        <Button disabled={draft.length === 0} onClick={() => { setDraft([]); setTool('select'); }}>取消草稿</Button>
        <Button disabled={!toolInfo || tool === 'point' || draft.length < toolInfo.min} onClick={openNewFeature}>保存</Button>
        <Button onClick={() => changeView({ ...view, zoom: clampZoom(view.zoom - 0.15) })}>−</Button>
        <span data-testid="map-zoom">{`${Math.round(view.zoom * 100)}%`}</span>
        <Button onClick={() => changeView({ ...view, zoom: clampZoom(view.zoom + 0.15) })}>＋</Button>
        <Button onClick={() => { const v = fit(true); if (v) changeView(v); }}>适配</Button>
      </Space>
      <Space wrap>
        <Button onClick={() => setInfoOpen(true)} disabled={!map}>编辑地图信息</Button>
        <Button onClick={() => void saving.saveNow(viewportOf(view))}>保存当前地图</Button>
        <Button onClick={exporting(() => exportMapBackup(worldId, mapId), '操作失败，请稍后重试。')}>导出地图备份</Button>
        <Tooltip title="仅在成品图右下角显示轻水印，不会覆盖地图内容；备份文件不会加水印。">
          <Button onClick={exporting(() => exportMapPicture(worldId, mapId, watermark), '地图图片导出失败，请稍后重试。')}>导出地图成品图</Button>
        </Tooltip>
        <Button onClick={exporting(() => exportMapSvg(worldId, mapId, watermark, doc.imageUrl), '地图图片导出失败，请稍后重试。')}>导出 SVG</Button>
        <WatermarkSwitch checked={watermark} onChange={setWatermark} />
        <Button danger onClick={deleteMap}>删除地图</Button>
      </Space>
      <p style={{ margin: 0, color: '#5b5b5b' }}>{hint}</p>
      {(error || doc.imageError) && <p role="alert" style={{ color: '#b42318', margin: 0 }}>{error || doc.imageError}</p>}
      <div style={{ display: 'flex', gap: 12, flex: 1, minHeight: 0 }}>
        {leftOpen && (
          <aside style={{ width: 230, flexShrink: 0 }}>
            <MapLayersPanel layers={layers} activeId={activeLayer} onActivate={setActiveLayer} onPatch={patchLayer} onDelete={deleteLayer} onCreate={createLayer} />
          </aside>
        )}
        <main ref={boxRef} style={{ flex: 1, minWidth: 0 }}>
          <MapCanvas
            imageUrl={doc.imageUrl}
            width={width}
            height={height}
            view={view}
            viewHeight="calc(100vh - 210px)"
            features={shown}
            selectedId={selectedId}
            draft={draft}
            draftType={tool}
            onPointerDown={onPointerDown}
            onPointerMove={onPointerMove}
            onPointerUp={onPointerUp}
          />
        </main>
        {rightOpen && (
          <aside style={{ width: 250, flexShrink: 0 }}>
            <FeatureListPanel features={shown} entries={entries} search={search} selectedId={selectedId} onSearch={setSearch} onSelect={selectFeature} />
          </aside>
        )}
      </div>
      <FeatureDrawer
        feature={features.find((f) => f.id === selectedId)}
        layers={layers}
        entries={entries}
        onClose={() => setSelectedId(undefined)}
        onEdit={(f) => setForm({ id: f.id, name: f.name, semanticType: f.semanticType, bindEntryId: f.bindEntryId ?? '', description: f.description ?? '' })}
        onOpenEntry={(entryId) => navigate(`/world/${worldId}/entries/${entryId}?returnTo=${encodeURIComponent(location.pathname + location.search)}`)}
        onDelete={deleteFeature}
      />
      <FeatureDialog worldId={worldId} form={form} entries={entries} saving={saving.state === 'saving'} onChange={setForm} onSave={() => void saveFeature()} onCancel={closeForm} />
      <MapInfoDialog
        map={map ?? undefined}
        open={infoOpen}
        onClose={() => setInfoOpen(false)}
        onSave={async (name, description) => {
          await worldMaps.updateMapInfo({ worldId, mapId, name, description });
          await doc.reload();
        }}
      />
    </div>
  );
}
