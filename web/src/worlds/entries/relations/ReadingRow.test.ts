import { describe, expect, it } from 'vitest';
import { sentenceParts } from './ReadingRow';

describe('sentenceParts', () => {
  const cases = [
    { name: 'the label between the two titles', sentence: '潮汐议会 下辖/包含 林夕', label: '下辖/包含', want: ['潮汐议会 ', '下辖/包含', ' 林夕'] },
    { name: 'titles with spaces', sentence: 'Old Mira guards the Tide Council', label: 'guards', want: ['Old Mira ', 'guards', ' the Tide Council'] },
    { name: 'a title holding the label is not split inside it', sentence: '盟友会 盟友 林夕', label: '盟友', want: ['盟友会 ', '盟友', ' 林夕'] },
    { name: 'a label the sentence does not hold', sentence: '林夕 朋友 白鸦', label: '挚友', want: ['林夕 朋友 白鸦'] },
    { name: 'no label', sentence: '林夕 朋友 白鸦', label: '', want: ['林夕 朋友 白鸦'] },
  ];
  for (const c of cases) {
    it(c.name, () => {
      const parts = sentenceParts(c.sentence, c.label);
      expect(parts).toEqual(c.want);
      expect(parts.join('')).toBe(c.sentence);
    });
  }
});
