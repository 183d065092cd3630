// The honest state of a page whose feature is not built yet.
import { Result } from 'antd';

export function ComingSoonPage({ name }: { name: string }) {
  return <Result status="info" title={`「${name}」正在建设中`} subTitle="这个功能还没有完成，完成后会出现在这里。你的资料不受影响。" />;
}
