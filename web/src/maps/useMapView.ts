// The editor's view of a map: zoom and pan, fitting to the saved view, Ctrl + wheel zoom around the
// pointer, and the viewport record (with the map point at the view's middle) written after changes.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { WorldMapRecord } from '../store/records';
import type { View } from './MapCanvas';
import { clampZoom } from './mapVocabulary';
import type { Viewport } from './useMapSaving';

export function useMapView(
  boxRef: React.RefObject<HTMLDivElement | null>,
  map: WorldMapRecord | null | undefined,
  scheduleViewWrite: (viewport: Viewport) => void,
  supported: boolean,
) {
  const [view, setView] = useState<View>({ zoom: 1, panX: 0, panY: 0 });
  const viewRef = useRef(view);
  viewRef.current = view;

  const viewportOf = useCallback(
    (v: View): Viewport => {
      const r = boxRef.current?.getBoundingClientRect();
      const cx = r ? r.width / 2 : 0, cy = r ? r.height / 2 : 0;
      return { ...v, center: { x: Math.round((cx - v.panX) / v.zoom), y: Math.round((cy - v.panY) / v.zoom) } };
    },
    [boxRef],
  );
  const fit = useCallback(
    (saved: boolean) => {
      const r = boxRef.current?.getBoundingClientRect();
      if (!map || !r) return undefined;
      const mw = map.coordinateSystem.width, mh = map.coordinateSystem.height;
      const vp = saved ? map.viewport : undefined;
      const zoom = clampZoom(vp?.zoom ?? Math.min(r.width / mw, r.height / mh, 1));
      const c = (vp?.center as { x?: number; y?: number } | undefined) ?? {};
      const cx = typeof c.x === 'number' ? c.x : mw / 2, cy = typeof c.y === 'number' ? c.y : mh / 2;
      const next = { zoom, panX: Math.round(r.width / 2 - cx * zoom), panY: Math.round(r.height / 2 - cy * zoom) };
      setView(next);
      return next;
    },
    [boxRef, map],
  );

  const changeView = useCallback(
    (next: View) => {
      setView(next);
      scheduleViewWrite(viewportOf(next));
    },
    [scheduleViewWrite, viewportOf],
  );
  // Ctrl + wheel zooms around the pointer; the wheel alone scrolls the page.
  useEffect(() => {
    const box = boxRef.current;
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
  }, [boxRef, changeView, map?.id, supported]);

  return { view, setView, viewRef, viewportOf, fit, changeView };
}
