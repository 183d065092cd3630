// The start page: proves the interface reaches the core by asking for the program's version.
import { Alert, Card, Space, Spin, Typography } from 'antd';
import { useEffect, useState } from 'react';
import { app, RpcError } from '../api';
import { ConnectionIndicator } from './ConnectionIndicator';

type VersionState = { kind: 'loading' } | { kind: 'ready'; version: string } | { kind: 'failed'; message: string };

function describeFailure(error: unknown): string {
  if (error instanceof RpcError && error.code === 'UNAUTHORIZED') {
    return '访问令牌缺失或已失效：请使用程序启动时打印的地址打开本页。';
  }
  return error instanceof Error ? error.message : String(error);
}

export function StartPage() {
  const [version, setVersion] = useState<VersionState>({ kind: 'loading' });

  useEffect(() => {
    let alive = true;
    app
      .version()
      .then((v) => alive && setVersion({ kind: 'ready', version: v }))
      .catch((error: unknown) => alive && setVersion({ kind: 'failed', message: describeFailure(error) }));
    return () => {
      alive = false;
    };
  }, []);

  return (
    <main className="lk-start-page">
      <Card style={{ maxWidth: 560, margin: '96px auto' }}>
        <Space direction="vertical" size="middle" style={{ width: '100%' }}>
          <Typography.Title level={2} style={{ margin: 0 }}>
            砚屿
          </Typography.Title>
          <Typography.Paragraph type="secondary" style={{ margin: 0 }}>
            在本机构建你的世界：模块、条目、关系、历法与地图，数据只留在这台电脑上。
          </Typography.Paragraph>
          {version.kind === 'loading' && <Spin />}
          {version.kind === 'ready' && (
            <Typography.Text data-testid="app-version">{`版本 ${version.version}`}</Typography.Text>
          )}
          {version.kind === 'failed' && <Alert type="error" showIcon message={version.message} />}
          <ConnectionIndicator />
        </Space>
      </Card>
    </main>
  );
}
