// The river: ticks, era bands, lanes of bars and clusters placed where the core computed them, and the
// minimap with its density strip. Dragging shifts the lanes locally once per animation frame and sends
// one action on release; the wheel (with Ctrl or Shift) and the minimap send actions the page merges per
// frame. Only the lanes scrolled into view are rendered.
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { TimelineAction, TimelineView } from './types';

const LANE_HEIGHT = 52;
const AUTO_MAX_HEIGHT = 8 * LANE_HEIGHT + 8;

interface Props {
  view: TimelineView;
  onAction(action: TimelineAction): void;
}

export function TimelineRiver({ view, onAction }: Props) {
  const viewport = useRef<HTMLDivElement>(null);
  const lanesRef = useRef<HTMLDivElement>(null);
  const ticksRef = useRef<HTMLDivElement>(null);
  const bandsRef = useRef<HTMLDivElement>(null);
  const drag = useRef<{ x: number; offset: number; moved: boolean; frame: number | null } | null>(null);
  const swallowClick = useRef(false);
  const [scrollTop, setScrollTop] = useState(0);
  const zoomable = view.zoom > 1.001;

  // The ticks, bands and lanes move together while dragging; the shift stays until the core's view
  // for the new centre replaces them, so the river does not jump back for the time of one request.
  const shift = (px: number) => {
    for (const el of [ticksRef.current, bandsRef.current, lanesRef.current]) if (el) el.style.transform = px ? `translateX(${px}px)` : '';
  };
  useLayoutEffect(() => {
    if (!drag.current) shift(0);
  }, [view]);

  // Ctrl+wheel zooms at the pointer, Shift+wheel pans; the listener is not passive so the page does
  // not zoom or scroll sideways as well.
  useEffect(() => {
    const el = viewport.current;
    if (!el) return;
    const onWheel = (e: WheelEvent) => {
      if (!e.ctrlKey && !e.shiftKey) return;
      e.preventDefault();
      const rect = el.getBoundingClientRect();
      const ratio = rect.width > 0 ? Math.min(Math.max((e.clientX - rect.left) / rect.width, 0), 1) : 0.5;
      onAction({ type: 'wheel', deltaX: e.deltaX, deltaY: e.deltaY, ctrl: e.ctrlKey, shift: e.shiftKey, ratio });
    };
    el.addEventListener('wheel', onWheel, { passive: false });
    return () => el.removeEventListener('wheel', onWheel);
  }, [onAction]);

  const onPointerDown = (e: React.PointerEvent) => {
    if (e.button !== 0 || !zoomable || (e.target as HTMLElement).closest('button')) return;
    drag.current = { x: e.clientX, offset: 0, moved: false, frame: null };
    (e.currentTarget as HTMLElement).setPointerCapture(e.pointerId);
  };
  const onPointerMove = (e: React.PointerEvent) => {
    const d = drag.current;
    if (!d) return;
    d.offset = e.clientX - d.x;
    if (Math.abs(d.offset) > 3) d.moved = true;
    if (d.frame === null)
      d.frame = requestAnimationFrame(() => {
        if (!drag.current) return;
        drag.current.frame = null;
        shift(drag.current.offset);
      });
  };
  const onPointerUp = () => {
    const d = drag.current;
    drag.current = null;
    if (!d) return;
    if (d.frame !== null) cancelAnimationFrame(d.frame);
    if (d.moved) {
      shift(d.offset);
      swallowClick.current = true;
      setTimeout(() => (swallowClick.current = false), 0);
      onAction({ type: 'dragEnd', offset: d.offset, width: viewport.current?.clientWidth ?? 1 });
    } else {
      shift(0);
    }
  };
  const click = (fn: () => void) => (e: React.MouseEvent) => {
    e.stopPropagation();
    if (swallowClick.current) return;
    fn();
  };

  // Pressing on the minimap jumps there; dragging on it keeps following the pointer (the page merges
  // the positions of one frame into one request).
  const minimapAt = (e: React.PointerEvent<HTMLDivElement>) => {
    const rect = e.currentTarget.getBoundingClientRect();
    onAction({ type: 'minimap', ratio: rect.width > 0 ? Math.min(Math.max((e.clientX - rect.left) / rect.width, 0), 1) : 0.5 });
  };
  const minimapPress = (e: React.PointerEvent<HTMLDivElement>) => {
    if (e.button !== 0 || !view.minimap.movable) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    minimapAt(e);
  };
  const minimapMove = (e: React.PointerEvent<HTMLDivElement>) => {
    if ((e.buttons & 1) === 0 || !view.minimap.movable || !e.currentTarget.hasPointerCapture(e.pointerId)) return;
    minimapAt(e);
  };

  const areaHeight = view.laneHeight ?? Math.min(view.lanes.length * LANE_HEIGHT + 8, AUTO_MAX_HEIGHT);
  const first = Math.max(0, Math.floor(scrollTop / LANE_HEIGHT) - 1);
  const last = Math.min(view.lanes.length, Math.ceil((scrollTop + areaHeight) / LANE_HEIGHT) + 1);

  return (
    <div className="lk-timeline-river">
      <div className="lk-timeline-ticks" aria-hidden="true" ref={ticksRef}>
        {view.ticks.map((t) => (
          <span key={`${t.label}-${t.position}`} className={`lk-timeline-tick lk-timeline-tick-${t.level}`} style={{ left: `${t.position}%` }}>
            {t.label}
          </span>
        ))}
      </div>
      <div
        ref={viewport}
        className={`lk-timeline-viewport${zoomable ? ' lk-timeline-pannable' : ''}`}
        data-testid="timeline-viewport"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerUp}
        onDoubleClick={() => onAction({ type: 'fit' })}
      >
        <div className="lk-timeline-bands" ref={bandsRef}>
          {view.eraBands.map((b) => (
            <button
              key={b.id}
              type="button"
              className={`lk-timeline-band${b.active ? ' lk-timeline-active' : ''}`}
              style={{ left: `${b.left}%`, width: `${b.width}%`, background: b.color }}
              title={`${b.name} ${b.rangeLabel}`}
              data-testid="timeline-era-band"
              onClick={click(() => onAction({ type: 'chooseBand', id: b.id }))}
            >
              <span className="lk-timeline-band-name">{b.name}</span>
              <span className="lk-timeline-band-range">{b.rangeLabel}</span>
            </button>
          ))}
        </div>
        <div className="lk-timeline-lanes" style={{ height: areaHeight }} onScroll={(e) => setScrollTop(e.currentTarget.scrollTop)}>
          <div ref={lanesRef} style={{ height: view.lanes.length * LANE_HEIGHT, position: 'relative' }}>
            {view.lanes.slice(first, last).map((lane) => (
              <div key={lane.lane} className="lk-timeline-lane" style={{ top: lane.lane * LANE_HEIGHT }}>
                {lane.bars.map((bar) => (
                  <button
                    key={bar.id}
                    type="button"
                    data-testid="timeline-bar"
                    className={[
                      'lk-timeline-bar',
                      `lk-tone-${bar.tone}`,
                      bar.point && 'lk-timeline-point',
                      bar.compact && 'lk-timeline-compact',
                      bar.tiny && 'lk-timeline-tiny',
                      bar.active && 'lk-timeline-active',
                      bar.primary && 'lk-timeline-primary',
                      bar.tertiary && 'lk-timeline-tertiary',
                      bar.highlighted && 'lk-timeline-highlighted',
                      bar.holiday && 'lk-timeline-holiday',
                    ]
                      .filter(Boolean)
                      .join(' ')}
                    style={{ left: `${bar.left}%`, width: `${bar.width}%` }}
                    title={bar.title}
                    onClick={click(() => onAction({ type: 'chooseItem', id: bar.id }))}
                  >
                    {bar.text}
                  </button>
                ))}
                {view.clusters
                  .filter((c) => c.lane === lane.lane)
                  .map((c) => (
                    <button
                      key={c.id}
                      type="button"
                      data-testid="timeline-cluster"
                      className={`lk-timeline-cluster${c.active ? ' lk-timeline-active' : ''}`}
                      style={{ left: `${c.left}%`, minWidth: `${c.width}%` }}
                      title={c.label}
                      onClick={click(() => onAction({ type: 'chooseCluster', id: c.id, firstId: c.firstId, year: c.year }))}
                    >
                      {c.count}
                    </button>
                  ))}
              </div>
            ))}
          </div>
        </div>
      </div>
      <div className="lk-timeline-minimap" onPointerDown={minimapPress} onPointerMove={minimapMove} data-testid="timeline-minimap">
        {view.density.map((b, i) => (
          <span
            key={i}
            className="lk-timeline-density"
            style={{ left: `${b.left}%`, width: `${b.width}%`, opacity: 0.12 + b.intensity * 0.88 }}
            title={b.label}
          />
        ))}
        <span className="lk-timeline-window" style={{ left: `${view.minimap.left}%`, width: `${view.minimap.width}%` }} />
      </div>
    </div>
  );
}
