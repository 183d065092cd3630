import { describe, expect, it } from 'vitest';
import {
  addressSearch,
  boundedText,
  clearReferenceAddress,
  correctionFor,
  MAX_FILTER_TEXT,
  moduleAddress,
  readAddress,
  referenceFieldAddress,
} from './entryListAddress';
import type { EntryListState } from './types';

const state = (over: Partial<EntryListState> = {}): EntryListState => ({
  moduleId: null,
  scope: 'all',
  q: '',
  tag: '',
  refModule: null,
  refField: null,
  refTarget: null,
  treeFolderId: null,
  treeFolderTitle: '',
  fieldFilters: {},
  sortMode: 'updated',
  ...over,
});

describe('entry list address', () => {
  it.each([
    { name: 'empty', search: '', want: { moduleId: '', scope: '', q: '', tag: '' } },
    { name: 'trimmed', search: '?q=%20%E9%BE%99%20&tag=+hero+', want: { q: '龙', tag: 'hero' } },
    { name: 'every key', search: '?moduleId=m1&scope=recent&refModule=m1&refField=f&refTarget=e2', want: { moduleId: 'm1', scope: 'recent', refModule: 'm1', refField: 'f', refTarget: 'e2' } },
  ])('reads $name', ({ search, want }) => {
    expect(readAddress(new URLSearchParams(search))).toMatchObject(want);
  });

  it('cuts long values to the bound without splitting a character', () => {
    const long = '𝔸'.repeat(150);
    const cut = boundedText(long);
    expect(cut.length).toBeLessThanOrEqual(MAX_FILTER_TEXT);
    expect(cut).toBe('𝔸'.repeat(100));
    expect(boundedText('a'.repeat(500))).toHaveLength(MAX_FILTER_TEXT);
  });

  it.each([
    { name: 'nothing', filters: {}, want: '' },
    { name: 'scope all left out', filters: { scope: 'all', q: 'x' }, want: '?q=x' },
    { name: 'fixed order', filters: { tag: 't', moduleId: 'm', scope: 'favorites' }, want: '?moduleId=m&scope=favorites&tag=t' },
    { name: 'blank values dropped', filters: { q: '  ', tag: 'a b' }, want: '?tag=a+b' },
  ])('writes $name', ({ filters, want }) => {
    expect(addressSearch(filters)).toBe(want);
  });

  it('keeps q, scope and tag when a module is chosen, and drops the reference filter', () => {
    const current = readAddress(new URLSearchParams('?q=x&scope=recent&tag=t&refModule=m1&refField=f&refTarget=e'));
    expect(addressSearch(moduleAddress(current, 'm2'))).toBe('?moduleId=m2&scope=recent&q=x&tag=t');
    expect(addressSearch(moduleAddress(current, ''))).toBe('?scope=recent&q=x&tag=t');
  });

  it('sets the module with a reference field and keeps the rest when it is cleared', () => {
    const current = readAddress(new URLSearchParams('?q=x&tag=t&refTarget=old'));
    const chosen = referenceFieldAddress(current, 'm1', 'faction');
    expect(addressSearch(chosen)).toBe('?moduleId=m1&q=x&tag=t&refModule=m1&refField=faction');
    expect(addressSearch(clearReferenceAddress({ ...readAddress(new URLSearchParams(addressSearch(chosen))), refTarget: 'e' }))).toBe(
      '?moduleId=m1&q=x&tag=t',
    );
  });

  it.each([
    { name: 'nothing to correct', search: '?moduleId=m1&q=x', state: state({ moduleId: 'm1', q: 'x' }), want: undefined },
    { name: 'hidden module dropped', search: '?moduleId=law&q=x', state: state({ q: 'x' }), want: '?q=x' },
    { name: 'unknown scope', search: '?scope=everything', state: state(), want: '' },
    { name: 'missing field drops the reference', search: '?refModule=m1&refField=gone&refTarget=e', state: state(), want: '' },
    { name: 'missing target only', search: '?moduleId=m1&refModule=m1&refField=f&refTarget=x', state: state({ moduleId: 'm1', refModule: 'm1', refField: 'f' }), want: '?moduleId=m1&refModule=m1&refField=f' },
    { name: 'spaces around a value', search: '?tag=%20hero', state: state({ tag: 'hero' }), want: '?tag=hero' },
    { name: 'order alone is no correction', search: '?tag=t&moduleId=m', state: state({ moduleId: 'm', tag: 't' }), want: undefined },
  ])('corrects $name', ({ search, state: s, want }) => {
    expect(correctionFor(new URLSearchParams(search), s)).toBe(want);
  });
});
