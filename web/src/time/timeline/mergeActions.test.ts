// Merging queued timeline actions: which pairs become one request and what the merged action says.
import { describe, expect, it } from 'vitest';
import { mergeActions } from './mergeActions';
import type { TimelineAction } from './types';

const wheel = (deltaY: number, mods: { ctrl?: boolean; shift?: boolean; repeat?: number } = {}): TimelineAction => ({
  type: 'wheel',
  deltaX: 0,
  deltaY,
  ctrl: mods.ctrl ?? false,
  shift: mods.shift ?? false,
  ratio: 0.3,
  ...(mods.repeat ? { repeat: mods.repeat } : {}),
});

describe('mergeActions', () => {
  const cases: { name: string; a: TimelineAction; b: TimelineAction; want: TimelineAction | null }[] = [
    {
      name: 'two zoom notches the same way count as two',
      a: wheel(-100, { ctrl: true }),
      b: wheel(-100, { ctrl: true }),
      want: wheel(-200, { ctrl: true, repeat: 2 }),
    },
    { name: 'a notch back the other way stays apart', a: wheel(-100, { ctrl: true }), b: wheel(100, { ctrl: true }), want: null },
    {
      name: 'a merged action takes one more notch',
      a: wheel(300, { ctrl: true, repeat: 3 }),
      b: wheel(100, { ctrl: true }),
      want: wheel(400, { ctrl: true, repeat: 4 }),
    },
    { name: 'notches stop merging at sixty', a: wheel(-100, { ctrl: true, repeat: 60 }), b: wheel(-100, { ctrl: true }), want: null },
    { name: 'sideways turns add up', a: wheel(60, { shift: true }), b: wheel(-20, { shift: true }), want: wheel(40, { shift: true }) },
    { name: 'zoom and pan stay apart', a: wheel(60, { shift: true }), b: wheel(-100, { ctrl: true }), want: null },
    { name: 'the later minimap position wins', a: { type: 'minimap', ratio: 0.2 }, b: { type: 'minimap', ratio: 0.6 }, want: { type: 'minimap', ratio: 0.6 } },
    { name: 'a choice is never merged', a: { type: 'zoomIn' }, b: { type: 'zoomIn' }, want: null },
    { name: 'a drag end after a wheel stays apart', a: wheel(60, { shift: true }), b: { type: 'dragEnd', offset: 30, width: 900 }, want: null },
  ];
  for (const c of cases) {
    it(c.name, () => {
      expect(mergeActions(c.a, c.b)).toEqual(c.want);
    });
  }
});
