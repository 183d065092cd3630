import { describe, expect, it } from 'vitest';
import { keepOrder, type SortableItem } from './SortableList';

const item = (id: string, label = id): SortableItem => ({ id, label });

describe('keepOrder', () => {
  const dragged = [item('c'), item('a'), item('b')];
  it.each([
    ['the same items again', [item('a'), item('b'), item('c')], ['c', 'a', 'b']],
    ['one item gone', [item('a'), item('c')], ['c', 'a']],
    ['one item added', [item('a'), item('d'), item('b'), item('c')], ['c', 'a', 'b', 'd']],
    ['nothing left', [], []],
  ])('keeps the dragged order: %s', (_, items, want) => {
    expect(keepOrder(dragged, items).map((i) => i.id)).toEqual(want);
  });

  it('shows the fresh labels', () => {
    expect(keepOrder(dragged, [item('a', '甲'), item('b'), item('c', '丙')]).map((i) => i.label)).toEqual(['丙', '甲', 'b']);
  });
});
