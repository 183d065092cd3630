// The map drawing surface: the base image at its pixel size under an SVG overlay of the given
// features and the draft, translated by the pan and scaled by the zoom. The transform sits on its
// own compositor layer and the features are a memoised layer, so a pan frame only moves pixels.
import type { MapFeature } from '../store/records';
import { FeatureLayer, featureIdAt } from './FeatureLayer';
import type { Point } from './mapVocabulary';

export interface View {
  zoom: number;
  panX: number;
  panY: number;
}

export function MapCanvas(props: {
  imageUrl: string;
  width: number;
  height: number;
  view: View;
  features: MapFeature[];
  selectedId?: string;
  draft?: Point[];
  draftType?: string;
  viewHeight?: number | string;
  onPointerDown?: (e: React.PointerEvent<HTMLDivElement>) => void;
  onPointerMove?: (e: React.PointerEvent<HTMLDivElement>) => void;
  onPointerUp?: (e: React.PointerEvent<HTMLDivElement>) => void;
  /** Picks a feature on pointer down, for a surface without its own pointer handling (the preview). */
  onSelect?: (id: string) => void;
}) {
  const { view, width, height, draft = [] } = props;
  const pick = (e: React.PointerEvent) => {
    const id = featureIdAt(e.target);
    if (!id || !props.onSelect) return;
    e.stopPropagation();
    props.onSelect(id);
  };
  return (
    <div
      className="map-viewport"
      data-testid="map-viewport"
      style={{ position: 'relative', overflow: 'hidden', height: props.viewHeight ?? 560, background: '#ece6da', borderRadius: 8, cursor: props.onPointerDown ? 'crosshair' : 'default', touchAction: 'none' }}
      onPointerDown={props.onPointerDown}
      onPointerMove={props.onPointerMove}
      onPointerUp={props.onPointerUp}
    >
      <div
        style={{
          position: 'absolute', left: 0, top: 0, width, height, transformOrigin: '0 0', willChange: 'transform',
          transform: `translate(${view.panX}px, ${view.panY}px) scale(${view.zoom})`,
        }}
      >
        {props.imageUrl ? (
          <img src={props.imageUrl} width={width} height={height} alt="" draggable={false} decoding="async" style={{ display: 'block' }} />
        ) : (
          <div style={{ width, height, background: '#f3eee4' }} />
        )}
        <svg width={width} height={height} style={{ position: 'absolute', left: 0, top: 0 }} data-testid="map-overlay" onPointerDown={props.onSelect ? pick : undefined}>
          <FeatureLayer features={props.features} selectedId={props.selectedId} />
          {draft.length > 0 && (
            <g pointerEvents="none">
              {props.draftType === 'line' && <polyline points={draft.map((p) => p.join(',')).join(' ')} fill="none" stroke="#c0563f" strokeWidth={2} strokeDasharray="6 4" />}
              {props.draftType === 'polygon' && <polygon points={draft.map((p) => p.join(',')).join(' ')} fill="rgba(192, 86, 63, .12)" stroke="#c0563f" strokeWidth={2} strokeDasharray="6 4" />}
              {draft.map((p, i) => <circle key={i} cx={p[0]} cy={p[1]} r={5} fill="#c0563f" />)}
            </g>
          )}
        </svg>
      </div>
    </div>
  );
}
