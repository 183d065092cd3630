// The words of the entry import: its progress line and the notice for each way it can end, one whole
// sentence each so the English translator sees it whole.
import { RpcError } from '../../api';
import type { ImportProgress } from '../../api/entryImports';
import type { TransferProgress } from '../../api/worldPackages';

export type EntryImportStage =
  | { kind: 'uploading'; progress?: TransferProgress }
  | { kind: 'previewing' }
  | { kind: 'importing'; progress?: ImportProgress };

export interface Notice {
  type: 'warning' | 'error' | 'success';
  title: string;
  description: string;
}

export const NO_MODULE: Notice = { type: 'warning', title: '请先选择模块', description: '需要先指定这些条目要导入到哪个模块。' };
export const IMPORT_FAILED: Notice = { type: 'error', title: '条目导入失败', description: '请检查文件结构或稍后重试。' };

/** The notice for a file the core refused to preview. */
export function previewFailure(error: unknown): Notice {
  const code = error instanceof RpcError ? error.code : '';
  if (code === 'ENTRY_FILE_TOO_LARGE' || code === 'PAYLOAD_TOO_LARGE') {
    return { type: 'error', title: '条目文件读取失败', description: '文件超过 64 MB，请拆分后分批导入。' };
  }
  if (code === 'ENTRY_IMPORT_EMPTY') {
    return { type: 'warning', title: '没有识别到条目', description: '请检查文件是否包含 title / name 和可导入内容。' };
  }
  if (code === 'ENTRY_FILE_UNREADABLE') {
    return { type: 'error', title: '条目文件读取失败', description: '请确认上传的是 JSON 格式的条目文件。' };
  }
  return IMPORT_FAILED;
}

export function importDone(count: number, moduleName: string): Notice {
  return { type: 'success', title: '条目导入完成', description: `已导入 ${count} 条到「${moduleName}」，不会覆盖已有条目。` };
}

function megabytes(bytes: number): string {
  return (bytes / (1024 * 1024)).toFixed(1);
}

export function stageText(stage: EntryImportStage): string {
  switch (stage.kind) {
    case 'uploading':
      return `正在上传条目文件：${megabytes(stage.progress?.loaded ?? 0)} MB`;
    case 'previewing':
      return '正在生成导入预览…';
    case 'importing':
      return stage.progress ? `正在导入条目：${stage.progress.done} / ${stage.progress.total}` : '正在导入条目…';
  }
}

/** The percentage done, when it is known. */
export function stagePercent(stage: EntryImportStage): number | undefined {
  if (stage.kind === 'uploading' && stage.progress?.total) {
    return Math.min(100, Math.round((stage.progress.loaded / stage.progress.total) * 100));
  }
  if (stage.kind === 'importing' && stage.progress?.total) {
    return Math.min(100, Math.round((stage.progress.done / stage.progress.total) * 100));
  }
  return undefined;
}
