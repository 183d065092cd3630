// The world's backup on the settings page: the system backup download and the import of a backup
// file as a new world.
import { Card } from 'antd';
import { useNavigate } from 'react-router';
import { WorldExportButton } from './WorldExportButton';
import { WorldImportButton } from './WorldImportButton';
import './exchange.css';

export function BackupSection({ worldId }: { worldId: string }) {
  const navigate = useNavigate();
  return (
    <Card className="lk-backup-section" title="本地备份">
      <p className="lk-backup-hint">系统备份包含这个世界的全部资料，用于恢复或迁移；导入备份会创建一个新世界，不会覆盖现有资料。</p>
      <div className="lk-backup-actions">
        <WorldExportButton worldId={worldId} />
        <WorldImportButton label="导入备份文件为新世界" onImported={(id) => navigate(`/world/${encodeURIComponent(id)}`)} />
      </div>
    </Card>
  );
}
