// The graph drawing: the core's nodes and edges in a 1200 × 820 SVG, with hover, selection, dragging
// nodes (clamped, the click after a drag ignored), panning the background and zooming with the wheel.
import { useMemo, useRef, useState, type PointerEvent, type WheelEvent } from 'react';
import type { GraphEdge, GraphNode, GraphPoint } from './relationGraphTypes';

const WIDTH = 1200;
const HEIGHT = 820;
const MARGIN = 54;

interface Props {
  nodes: GraphNode[];
  edges: GraphEdge[];
  selectedId?: string;
  onSelect(id: string): void;
  onPlace(id: string, at: GraphPoint): void;
}

interface Drag {
  id: string;
  start: GraphPoint;
  pointer: GraphPoint;
  moved: boolean;
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v));

/** The same line ends the core draws, for the edges of a node while it is dragged. */
function lineOf(from: GraphPoint, fromSize: number, to: GraphPoint, toSize: number) {
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const d = Math.hypot(dx, dy) || 1;
  const ux = dx / d;
  const uy = dy / d;
  const x1 = from.x + (fromSize + 6) * ux;
  const y1 = from.y + (fromSize + 6) * uy;
  const x2 = to.x - (toSize + 12) * ux;
  const y2 = to.y - (toSize + 12) * uy;
  return { x1, y1, x2, y2, labelX: (x1 + x2) / 2, labelY: (y1 + y2) / 2 };
}

export function GraphCanvas({ nodes, edges, selectedId, onSelect, onPlace }: Props) {
  const svg = useRef<SVGSVGElement>(null);
  const layer = useRef<SVGGElement>(null);
  const [drag, setDrag] = useState<Drag>();
  const [live, setLive] = useState<GraphPoint>();
  const [hover, setHover] = useState<string>();
  const [view, setView] = useState({ scale: 1, x: 0, y: 0 });
  const pan = useRef<{ from: GraphPoint; start: { x: number; y: number } } | undefined>(undefined);
  const ignoreClick = useRef(false);

  const toDrawing = (e: { clientX: number; clientY: number }): GraphPoint => {
    const m = layer.current?.getScreenCTM();
    if (!m) return { x: 0, y: 0 };
    const p = new DOMPoint(e.clientX, e.clientY).matrixTransform(m.inverse());
    return { x: p.x, y: p.y };
  };

  const byId = useMemo(() => new Map(nodes.map((n) => [n.id, n])), [nodes]);
  const at = (n: GraphNode): GraphPoint => (drag?.id === n.id && live ? live : { x: n.x, y: n.y });

  const nodeDown = (e: PointerEvent<SVGGElement>, n: GraphNode) => {
    e.stopPropagation();
    (e.currentTarget as Element).setPointerCapture?.(e.pointerId);
    onSelect(n.id);
    setDrag({ id: n.id, start: { x: n.x, y: n.y }, pointer: toDrawing(e), moved: false });
  };
  const move = (e: PointerEvent) => {
    if (drag) {
      const p = toDrawing(e);
      const dx = p.x - drag.pointer.x;
      const dy = p.y - drag.pointer.y;
      if (!drag.moved && Math.abs(dx) <= 1 && Math.abs(dy) <= 1) return;
      if (!drag.moved) setDrag({ ...drag, moved: true });
      setLive({ x: clamp(drag.start.x + dx, MARGIN, WIDTH - MARGIN), y: clamp(drag.start.y + dy, MARGIN, HEIGHT - MARGIN) });
    } else if (pan.current) {
      const r = svg.current?.getBoundingClientRect();
      const k = r ? WIDTH / r.width : 1;
      setView((v) => ({ ...v, x: pan.current!.start.x + (e.clientX - pan.current!.from.x) * k, y: pan.current!.start.y + (e.clientY - pan.current!.from.y) * k }));
    }
  };
  const up = () => {
    if (drag?.moved && live) {
      onPlace(drag.id, live);
      ignoreClick.current = true;
    }
    setDrag(undefined);
    pan.current = undefined;
  };
  const backgroundDown = (e: PointerEvent<SVGSVGElement>) => {
    pan.current = { from: { x: e.clientX, y: e.clientY }, start: { x: view.x, y: view.y } };
  };
  const wheel = (e: WheelEvent<SVGSVGElement>) => {
    const factor = e.deltaY < 0 ? 1.1 : 1 / 1.1;
    setView((v) => ({ ...v, scale: clamp(v.scale * factor, 0.4, 3) }));
  };
  const click = () => {
    // Pressing already selected the node; the click that ends a moved drag must not do anything more.
    ignoreClick.current = false;
  };

  const focus = hover ?? selectedId;
  return (
    <svg
      ref={svg}
      className="lk-graph-canvas"
      viewBox={`0 0 ${WIDTH} ${HEIGHT}`}
      role="img"
      aria-label="关系图谱"
      onPointerMove={move}
      onPointerUp={up}
      onPointerLeave={up}
      onPointerDown={backgroundDown}
      onWheel={wheel}
    >
      <defs>
        {['character', 'faction', 'location', 'general', 'custom'].map((c) => (
          <marker key={c} id={`lk-arrow-${c}`} viewBox="0 0 10 10" refX="9" refY="5" markerWidth="8" markerHeight="8" orient="auto-start-reverse">
            <path d="M0,0 L10,5 L0,10 z" className={`lk-graph-arrow lk-cat-${c}`} />
          </marker>
        ))}
      </defs>
      <g ref={layer} transform={`translate(${view.x + 600 * (1 - view.scale)} ${view.y + 410 * (1 - view.scale)}) scale(${view.scale})`}>
        {edges.map((e) => {
          const moving = drag?.moved && live && (e.from === drag.id || e.to === drag.id);
          const from = byId.get(e.from);
          const to = byId.get(e.to);
          const line = moving && from && to ? lineOf(at(from), from.size, at(to), to.size) : e;
          const dim = focus !== undefined && e.from !== focus && e.to !== focus;
          return (
            <g key={e.id} className={`lk-graph-edge lk-cat-${e.relationTypeCategory}${e.directional ? ' is-directional' : ''}${e.reference ? ' is-reference' : ''}${dim ? ' is-dim' : ''}`} data-edge={e.id}>
              <title>{e.tooltip}</title>
              <line x1={line.x1} y1={line.y1} x2={line.x2} y2={line.y2} markerEnd={e.directional ? `url(#lk-arrow-${e.relationTypeCategory})` : undefined} />
              <text x={line.labelX} y={line.labelY} textAnchor="middle">
                {e.relationType}
              </text>
            </g>
          );
        })}
        {nodes.map((n) => {
          const p = at(n);
          const dim = focus !== undefined && n.id !== focus && !edges.some((e) => (e.from === focus && e.to === n.id) || (e.to === focus && e.from === n.id));
          return (
            <g
              key={n.id}
              className={`lk-graph-node lk-tone-${n.tone}${n.id === selectedId ? ' is-selected' : ''}${dim ? ' is-dim' : ''}`}
              data-node={n.id}
              transform={`translate(${p.x} ${p.y})`}
              onPointerDown={(e) => nodeDown(e, n)}
              onPointerEnter={() => setHover(n.id)}
              onPointerLeave={() => setHover(undefined)}
              onClick={click}
            >
              <circle r={n.size} />
              <text className="lk-graph-node-title" y={-4} textAnchor="middle">
                {n.title}
              </text>
              <text className="lk-graph-node-caption" y={14} textAnchor="middle">
                {n.caption}
              </text>
            </g>
          );
        })}
      </g>
    </svg>
  );
}
