import { describe, expect, it } from 'vitest';
import { fileNameOf } from '../api/worldPackages';
import { percentOf, transferText } from './transferText';

describe('world package transfer texts', () => {
  it.each([
    ['reading', undefined, '正在读取文件…'],
    ['uploading', { loaded: 3 * 1024 * 1024, total: 6 * 1024 * 1024 }, '正在上传备份文件：3.0 MB'],
    ['writing', undefined, '正在写入新世界，请稍候…'],
    ['exporting', undefined, '正在整理世界数据…'],
    ['exporting', { loaded: 1572864 }, '正在导出备份：1.5 MB'],
  ] as const)('%s %j reads %s', (stage, progress, want) => {
    expect(transferText(stage, progress)).toBe(want);
  });

  it.each([
    [undefined, undefined],
    [{ loaded: 5 }, undefined],
    [{ loaded: 1, total: 4 }, 25],
    [{ loaded: 9, total: 4 }, 100],
  ])('progress %j is %s percent', (progress, want) => {
    expect(percentOf(progress)).toBe(want);
  });

  it.each([
    ["attachment; filename=\"backup.world\"; filename*=UTF-8''%E5%8C%97%E5%A2%83-backup.world", '北境-backup.world'],
    ['attachment; filename="backup.world"', 'fallback.world'],
    ["attachment; filename*=UTF-8''%E5%8C", 'fallback.world'],
    [null, 'fallback.world'],
  ])('the download name of %s is %s', (disposition, want) => {
    expect(fileNameOf(disposition, 'fallback.world')).toBe(want);
  });
});
