import { describe, expect, it } from 'vitest';
import { directCreateTarget } from './EntryCreatePicker';

const mod = (id: string) => ({ id, name: id, tone: 'rule', count: 0 });

describe('where 新建设定 goes', () => {
  it.each([
    { name: 'the active module', active: 'm2', modules: [mod('m1'), mod('m2')], want: { moduleId: 'm2' } },
    { name: 'no visible module', active: '', modules: [], want: 'newModule' },
    { name: 'the only module', active: '', modules: [mod('m1')], want: { moduleId: 'm1' } },
    { name: 'a choice among several', active: '', modules: [mod('m1'), mod('m2')], want: undefined },
  ])('$name', ({ active, modules, want }) => {
    expect(directCreateTarget(active, modules)).toEqual(want);
  });
});
