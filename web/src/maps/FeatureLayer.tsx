// The features of a map as one SVG group, drawn with their stored style. It is memoised on its
// inputs, so panning and zooming (which only move the surrounding transform) never rebuild it; a
// click is found through one delegated handler rather than one per feature.
import { memo } from 'react';
import type { MapFeature } from '../store/records';
import { pointsOf, type Point } from './mapVocabulary';

interface Style {
  color?: string;
  fillColor?: string;
  opacity?: number;
  strokeWidth?: number;
  labelVisible?: boolean;
}
const DEFAULT: Record<string, Style> = {
  polygon: { color: '#6c6a5f', fillColor: '#d8b98f', opacity: 0.38, strokeWidth: 2 },
  line: { color: '#8a765d', opacity: 0.9, strokeWidth: 3 },
  point: { color: '#7d6f5c', fillColor: '#f3c979', opacity: 1, strokeWidth: 2 },
};
const line = (pts: Point[]) => pts.map((p) => `${p[0]},${p[1]}`).join(' ');

function Feature({ f, selected }: { f: MapFeature; selected: boolean }) {
  const pts = pointsOf(f);
  const first = pts[0];
  if (!first) return null;
  const base = DEFAULT[f.featureType] ?? DEFAULT.point;
  const s = { ...base, ...((f.style ?? {}) as Style) };
  const outline = selected ? '#c0563f' : s.color;
  const label = s.labelVisible !== false && (
    <text
      x={first[0] + (f.featureType === 'point' ? 13 : 10)}
      y={first[1] - (f.featureType === 'point' ? 11 : 10)}
      fontSize={16}
      fontWeight={700}
      fill="#36423c"
      stroke="#fffdf8"
      strokeWidth={4}
      paintOrder="stroke"
    >
      {f.name}
    </text>
  );
  return (
    <g data-feature-id={f.id} style={{ cursor: 'pointer' }}>
      {f.featureType === 'point' && (
        <circle cx={first[0]} cy={first[1]} r={9} fill={s.fillColor ?? s.color} fillOpacity={s.opacity} stroke={outline} strokeWidth={selected ? 4 : s.strokeWidth} />
      )}
      {f.featureType === 'line' && (
        <polyline points={line(pts)} fill="none" stroke={outline} strokeWidth={s.strokeWidth} strokeOpacity={s.opacity} strokeLinecap="round" strokeLinejoin="round" />
      )}
      {f.featureType === 'polygon' && (
        <polygon points={line(pts)} fill={s.fillColor ?? 'rgba(125, 143, 132, .24)'} fillOpacity={s.opacity} stroke={outline} strokeWidth={s.strokeWidth} />
      )}
      {label}
    </g>
  );
}

export const FeatureLayer = memo(function FeatureLayer(props: { features: MapFeature[]; selectedId?: string }) {
  return (
    <g>
      {props.features.map((f) => (
        <Feature key={f.id} f={f} selected={f.id === props.selectedId} />
      ))}
    </g>
  );
});

/** The feature id under a pointer event's target, if any. */
export function featureIdAt(target: EventTarget | null): string | undefined {
  return (target as Element | null)?.closest?.('[data-feature-id]')?.getAttribute('data-feature-id') ?? undefined;
}
