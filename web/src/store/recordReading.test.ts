import { describe, expect, it } from 'vitest';
import { readEntry, readModule, readWorld } from './recordReading';

const WORLD = {
  id: 'w1', name: '群星', description: '简介', genre: '奇幻', tags: ['史诗'], sourceType: 'user',
  featureSettings: { lab: true }, createdAt: '2026-03-01T10:00:00.000Z', updatedAt: '2026-03-01T10:00:00.000Z',
};

describe('readWorld', () => {
  it.each<{ name: string; input: unknown; want: Record<string, unknown> }>([
    { name: 'a whole record unchanged', input: WORLD, want: WORLD },
    { name: 'missing tags', input: { ...WORLD, tags: undefined }, want: { ...WORLD, tags: [] } },
    { name: 'null tags', input: { ...WORLD, tags: null }, want: { ...WORLD, tags: [] } },
    { name: 'tags as one text', input: { ...WORLD, tags: '史诗' }, want: { ...WORLD, tags: [] } },
    { name: 'tags with items that are not texts', input: { ...WORLD, tags: ['a', 3, null, { x: 1 }, 'b'] }, want: { ...WORLD, tags: ['a', 'b'] } },
    { name: 'a name that is a number', input: { ...WORLD, name: 42 }, want: { ...WORLD, name: '' } },
    { name: 'a description that is an object', input: { ...WORLD, description: { text: 'x' } }, want: { ...WORLD, description: '' } },
    { name: 'a genre that is not a text is dropped', input: { ...WORLD, genre: ['奇幻'] }, want: (({ genre: _g, ...rest }) => rest)(WORLD) },
    { name: 'feature settings as a list', input: { ...WORLD, featureSettings: [true] }, want: { ...WORLD, featureSettings: {} } },
    { name: 'unknown fields kept', input: { ...WORLD, extra: { deep: [1] } }, want: { ...WORLD, extra: { deep: [1] } } },
  ])('$name', ({ input, want }) => {
    expect(readWorld(input)).toEqual(want);
  });

  it.each([null, undefined, 'w1', 7, ['w1']])('reads %j as an empty world', (input) => {
    expect(readWorld(input)).toEqual({ name: '', description: '', tags: [], featureSettings: {} });
  });

  it('gives back a well-formed record itself, and a copy only when something needed reading', () => {
    expect(readWorld(WORLD)).toBe(WORLD);
    const odd = { ...WORLD, tags: undefined };
    expect(readWorld(odd)).not.toBe(odd);
  });

  it('leaves the stored record untouched', () => {
    const stored = { ...WORLD, tags: undefined, genre: 3 };
    readWorld(stored);
    expect(stored).toEqual({ ...WORLD, tags: undefined, genre: 3 });
  });
});

describe('readModule', () => {
  const MODULE = {
    id: 'm1', worldId: 'w1', name: '人物', description: '', colorTone: 'character', isSystem: false, sortOrder: 1000,
    groupName: '角色', fields: [{ id: 'f1', key: 'age', label: '年龄', type: 'number', required: false, order: 0 }],
    createdAt: '2026-03-01T10:00:00.000Z', updatedAt: '2026-03-01T10:00:00.000Z',
  };

  it.each<{ name: string; input: unknown; want: Record<string, unknown> }>([
    { name: 'a whole record unchanged', input: MODULE, want: MODULE },
    { name: 'missing fields', input: { ...MODULE, fields: undefined }, want: { ...MODULE, fields: [] } },
    { name: 'fields that are not records', input: { ...MODULE, fields: [null, 'x', MODULE.fields[0]] }, want: MODULE },
    { name: 'missing name and tone', input: { ...MODULE, name: undefined, colorTone: null }, want: { ...MODULE, name: '', colorTone: '' } },
    { name: 'a group name that is not a text is dropped', input: { ...MODULE, groupName: 5 }, want: (({ groupName: _g, ...rest }) => rest)(MODULE) },
    { name: 'capabilities as a text', input: { ...MODULE, capabilities: 'all' }, want: { ...MODULE, capabilities: {} } },
  ])('$name', ({ input, want }) => {
    expect(readModule(input)).toEqual(want);
  });
});

describe('readEntry', () => {
  const ENTRY = {
    id: 'e1', worldId: 'w1', moduleId: 'm1', title: '林舟', summary: '', notes: '', tags: ['主角'],
    fieldValues: { age: 17 }, sortOrder: 3, createdAt: '2026-03-01T10:00:00.000Z', updatedAt: '2026-03-01T10:00:00.000Z',
  };

  it.each<{ name: string; input: unknown; want: Record<string, unknown> }>([
    { name: 'a whole record unchanged', input: ENTRY, want: ENTRY },
    { name: 'missing tags and texts', input: { ...ENTRY, tags: undefined, summary: undefined, notes: null }, want: { ...ENTRY, tags: [] } },
    { name: 'field values as a list', input: { ...ENTRY, fieldValues: [17] }, want: { ...ENTRY, fieldValues: {} } },
    { name: 'era ids that are not a list', input: { ...ENTRY, eraIds: 'era1' }, want: { ...ENTRY, eraIds: [] } },
    { name: 'id, order and stamps kept as stored', input: { ...ENTRY, id: 7, sortOrder: '3' }, want: { ...ENTRY, id: 7, sortOrder: '3' } },
  ])('$name', ({ input, want }) => {
    expect(readEntry(input)).toEqual(want);
  });
});
