// The words of a running world package transfer: one text per state, values inside, so the English
// translator sees a whole sentence.
import type { TransferProgress } from '../api/worldPackages';

export type TransferStage = 'reading' | 'uploading' | 'writing' | 'exporting';

function megabytes(bytes: number): string {
  return (bytes / (1024 * 1024)).toFixed(1);
}

/** The percentage done, when the total is known. */
export function percentOf(progress: TransferProgress | undefined): number | undefined {
  if (!progress?.total) return undefined;
  return Math.min(100, Math.round((progress.loaded / progress.total) * 100));
}

export function transferText(stage: TransferStage, progress?: TransferProgress): string {
  switch (stage) {
    case 'reading':
      return '正在读取文件…';
    case 'uploading':
      return `正在上传备份文件：${megabytes(progress?.loaded ?? 0)} MB`;
    case 'writing':
      return '正在写入新世界，请稍候…';
    case 'exporting':
      return progress && progress.loaded > 0 ? `正在导出备份：${megabytes(progress.loaded)} MB` : '正在整理世界数据…';
  }
}
