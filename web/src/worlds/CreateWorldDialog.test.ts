// Tags typed in the create dialog are split at ASCII commas only.
import { describe, expect, it } from 'vitest';
import { splitTags } from './CreateWorldDialog';

describe('splitTags', () => {
  it.each([
    ['', []],
    ['群像', ['群像']],
    [' 群像 , 悬疑,,', ['群像', '悬疑']],
    ['浮空，城邦', ['浮空，城邦']],
  ])('splits %j', (text, want) => {
    expect(splitTags(text)).toEqual(want);
  });
});
