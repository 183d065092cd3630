// The world's settings page "/world/{id}/settings" ("功能与数据"). It holds the world's local backup;
// the feature switches join it here.
import { useParams } from 'react-router';
import { BackupSection } from '../../exchange/BackupSection';

export function WorldSettingsPage() {
  const { worldId = '' } = useParams();
  return (
    <div className="lk-world-settings">
      <h1>功能与数据</h1>
      <BackupSection worldId={worldId} />
    </div>
  );
}
