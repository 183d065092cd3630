// Importing a package file as a new world: the hidden file chooser, the busy stages and the one
// failure message for every way it can go wrong.
import { useRef, useState, type ChangeEvent } from 'react';
import { importWorldPackage, type TransferProgress } from '../api/worldPackages';
import type { TransferStage } from './transferText';

export const IMPORT_ACCEPT = 'application/json,.json,.world';
export const IMPORT_FAILED = '导入失败，请确认文件是砚屿导出的 .world 或 .json 备份文件。';

export function useWorldImport(onImported: (worldId: string) => void | Promise<void>) {
  const input = useRef<HTMLInputElement>(null);
  const [stage, setStage] = useState<TransferStage>();
  const [progress, setProgress] = useState<TransferProgress>();
  const [failed, setFailed] = useState(false);

  const choose = () => {
    if (stage) return;
    input.current?.click();
  };

  const onChange = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared at once, so choosing the same file again starts another import.
    event.target.value = '';
    if (!file || stage) return;
    setFailed(false);
    setProgress(undefined);
    setStage('reading');
    try {
      const text = await file.text();
      setStage('uploading');
      const worldId = await importWorldPackage(text, (p) => {
        setProgress(p);
        if (p.total !== undefined && p.loaded >= p.total) setStage('writing');
      });
      setStage(undefined);
      await onImported(worldId);
    } catch (error) {
      // Unreadable files, bad JSON, refused packages and storage failures all read the same.
      console.error('[WorldImport] import failed:', error);
      setStage(undefined);
      setFailed(true);
    }
  };

  return { input, choose, onChange, stage, progress, busy: stage !== undefined, failed };
}
