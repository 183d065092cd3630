// "导出系统备份（.world）": downloads the world's backup file, showing how much has arrived; a second
// click while one runs is ignored.
import { App, Button } from 'antd';
import { useRef, useState } from 'react';
import { fetchWorldPackage, type TransferProgress } from '../api/worldPackages';
import { downloadBlob } from '../store/downloads';
import { TransferStatus } from './TransferStatus';
import './exchange.css';

export function WorldExportButton({ worldId, label = '导出系统备份（.world）' }: { worldId: string; label?: string }) {
  const { message } = App.useApp();
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const [progress, setProgress] = useState<TransferProgress>();

  const exportBackup = async () => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    setProgress(undefined);
    try {
      const file = await fetchWorldPackage(worldId, setProgress);
      downloadBlob(file.blob, file.fileName);
      message.success('备份已导出');
    } catch (error) {
      console.error('[WorldOutputService] backup failed:', error);
      message.error('备份失败，请确认浏览器允许下载后重试。');
    } finally {
      running.current = false;
      setBusy(false);
    }
  };

  return (
    <span className="lk-world-export">
      <Button loading={busy} onClick={() => void exportBackup()} data-testid="world-export">
        {label}
      </Button>
      <TransferStatus stage={busy ? 'exporting' : undefined} progress={progress} />
    </span>
  );
}
