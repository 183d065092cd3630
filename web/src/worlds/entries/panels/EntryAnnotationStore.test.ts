import { describe, expect, it } from 'vitest';
import { EntryAnnotationStore } from './EntryAnnotationStore';

describe('EntryAnnotationStore form', () => {
  it('preselects the first field only when none is chosen', () => {
    const store = new EntryAnnotationStore();
    store.setPosition('field', 'origin');
    expect(store.getState()).toMatchObject({ position: 'field', fieldKey: 'origin' });
    store.setFieldKey('ruler');
    store.setPosition('entry', 'origin');
    store.setPosition('field', 'origin');
    expect(store.getState()).toMatchObject({ position: 'field', fieldKey: 'ruler' });
  });

  it('a field card or the career section picks its position, the open list and asks to be shown', () => {
    const cases = [
      { name: 'field', act: (s: EntryAnnotationStore) => s.focusField('ruler'), want: { position: 'field', fieldKey: 'ruler' } },
      { name: 'career', act: (s: EntryAnnotationStore) => s.focusCareer(), want: { position: 'career' } },
    ];
    for (const c of cases) {
      const store = new EntryAnnotationStore();
      store.setFilter('all');
      c.act(store);
      expect(store.getState(), c.name).toMatchObject({ ...c.want, filter: 'open', focusTick: 1 });
    }
  });

  it('refuses to add without a stored entry, content or field, writing nothing', async () => {
    const told: string[] = [];
    const notify = {
      success: (n: { title: string }) => told.push(`ok:${n.title}`),
      warning: (n: { title: string }) => told.push(n.title),
      error: (n: { title: string }) => told.push(`error:${n.title}`),
    };
    const store = new EntryAnnotationStore();
    await store.add(notify);
    // A stored entry's id, as open() sets it, but without the read open() would send to the server:
    // the remaining refusals must come before any call.
    Object.assign(store.getState(), { entryId: 'entry_1' });
    store.setContent('   ');
    await store.add(notify);
    store.setContent('查证');
    store.setPosition('field', '');
    await store.add(notify);
    expect(told).toEqual(['请先保存条目', '批注内容为空', '请选择填写项']);
  });
});
