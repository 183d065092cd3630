// Merging the timeline actions of one gesture that pile up while a request is answered, so the page
// sends one request for them and the core still applies every wheel notch.
import type { TimelineAction } from './types';

// Notches of one merged wheel action at most (the core applies each as one zoom step).
const MAX_NOTCHES = 60;

/** Two actions of one gesture as one: wheel turns summed (zoom notches of one direction counted). */
export function mergeActions(a: TimelineAction, b: TimelineAction): TimelineAction | null {
  if (a.type !== 'wheel' || b.type !== 'wheel' || a.ctrl !== b.ctrl || a.shift !== b.shift) {
    // A later position of the same drag on the minimap replaces the earlier one.
    return a.type === 'minimap' && b.type === 'minimap' ? b : null;
  }
  if (a.ctrl) {
    if (a.deltaY < 0 !== b.deltaY < 0) return null;
    const repeat = (a.repeat ?? 1) + (b.repeat ?? 1);
    if (repeat > MAX_NOTCHES) return null;
    return { ...b, deltaX: a.deltaX + b.deltaX, deltaY: a.deltaY + b.deltaY, repeat };
  }
  return { ...b, deltaX: a.deltaX + b.deltaX, deltaY: a.deltaY + b.deltaY };
}
