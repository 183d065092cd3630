// "复制为我的世界" on the sample world's overview: the core copies the sample into a world of the
// user's own, and the page opens the copy.
import { App, Button } from 'antd';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { sampleWorld } from '../api';

export function SampleCopyButton({ worldId }: { worldId: string }) {
  const { message } = App.useApp();
  const navigate = useNavigate();
  const [copying, setCopying] = useState(false);

  const copy = async () => {
    if (copying) return;
    setCopying(true);
    try {
      const id = await sampleWorld.copyToUserWorld({ worldId });
      navigate(`/world/${encodeURIComponent(id)}`);
    } catch (error) {
      console.error('[SampleWorldService] copy failed:', error);
      message.error('示例复制失败，请确认浏览器允许本地存储后重试。');
    } finally {
      setCopying(false);
    }
  };

  return (
    <Button loading={copying} onClick={() => void copy()} data-testid="sample-copy">
      复制为我的世界
    </Button>
  );
}
