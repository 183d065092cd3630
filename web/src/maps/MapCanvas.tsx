// The map drawing surface: the base image at its pixel size under an SVG overlay of the features of
// the visible layers and the draft, translated by the pan and scaled by the zoom.
import type { MapFeature } from '../store/records';

export interface View {
  zoom: number;
  panX: number;
  panY: number;
}

type Point = [number, number];

function pointsOf(f: MapFeature): Point[] {
  const g = f.geometry as { type?: string; coordinates?: unknown };
  if (g?.type === 'Point') return [g.coordinates as Point];
  if (g?.type === 'LineString') return g.coordinates as Point[];
  if (g?.type === 'Polygon') return (g.coordinates as Point[][])[0] ?? [];
  return [];
}

export function MapCanvas(props: {
  imageUrl: string;
  width: number;
  height: number;
  view: View;
  features: MapFeature[];
  draft: Point[];
  draftType: string;
  onPointerDown: (e: React.PointerEvent<HTMLDivElement>) => void;
  onPointerMove: (e: React.PointerEvent<HTMLDivElement>) => void;
  onPointerUp: (e: React.PointerEvent<HTMLDivElement>) => void;
  onSelect: (id: string) => void;
}) {
  const { view, width, height } = props;
  const line = (pts: Point[]) => pts.map((p) => p.join(',')).join(' ');
  return (
    <div
      className="map-viewport"
      data-testid="map-viewport"
      style={{ position: 'relative', overflow: 'hidden', height: 560, background: '#ece6da', borderRadius: 8, cursor: 'crosshair' }}
      onPointerDown={props.onPointerDown}
      onPointerMove={props.onPointerMove}
      onPointerUp={props.onPointerUp}
    >
      <div
        style={{
          position: 'absolute', left: 0, top: 0, width, height, transformOrigin: '0 0',
          transform: `translate(${view.panX}px, ${view.panY}px) scale(${view.zoom})`,
        }}
      >
        {props.imageUrl && <img src={props.imageUrl} width={width} height={height} alt="" draggable={false} style={{ display: 'block' }} />}
        <svg width={width} height={height} style={{ position: 'absolute', left: 0, top: 0 }} data-testid="map-overlay">
          {props.features.map((f) => {
            const pts = pointsOf(f);
            const style = (f.style ?? {}) as { color?: string; fillColor?: string; opacity?: number; strokeWidth?: number };
            const color = style.color ?? '#6f8177';
            const pick = (e: React.PointerEvent) => {
              e.stopPropagation();
              props.onSelect(f.id);
            };
            const first = pts[0];
            return (
              <g key={f.id} data-feature-id={f.id} onPointerDown={pick} style={{ cursor: 'pointer' }}>
                {f.featureType === 'point' && first && (
                  <circle cx={first[0]} cy={first[1]} r={8} fill={style.fillColor ?? color} stroke="#fffdf8" strokeWidth={3} />
                )}
                {f.featureType === 'line' && (
                  <polyline points={line(pts)} fill="none" stroke={color} strokeWidth={style.strokeWidth ?? 2} opacity={style.opacity} strokeLinecap="round" strokeLinejoin="round" />
                )}
                {f.featureType === 'polygon' && (
                  <polygon points={line(pts)} fill={style.fillColor ?? 'rgba(125, 143, 132, .24)'} fillOpacity={style.opacity} stroke={color} strokeWidth={style.strokeWidth ?? 2} />
                )}
                {first && (
                  <text x={first[0] + 8} y={first[1] - 8} fontSize={18} fontWeight={700} fill="#36423c" stroke="#fffdf8" strokeWidth={4} paintOrder="stroke">
                    {f.name}
                  </text>
                )}
              </g>
            );
          })}
          {props.draft.length > 0 && (
            <g pointerEvents="none">
              {props.draftType !== 'point' && <polyline points={line(props.draft)} fill="none" stroke="#c0563f" strokeWidth={2} strokeDasharray="6 4" />}
              {props.draft.map((p, i) => <circle key={i} cx={p[0]} cy={p[1]} r={5} fill="#c0563f" />)}
            </g>
          )}
        </svg>
      </div>
    </div>
  );
}
