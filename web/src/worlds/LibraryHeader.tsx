// The library's header: the product, the world count, the program's version and connection, and the
// theme controls.
import { Alert } from 'antd';
import { useEffect, useState } from 'react';
import { app } from '../api';
import { ConnectionIndicator } from '../shell/ConnectionIndicator';
import { ThemeSwitcher } from '../shell/ThemeSwitcher';

interface Props {
  /** Every world but the sample; undefined while loading. */
  worldCount?: number;
  unauthorized: boolean;
}

export function LibraryHeader({ worldCount, unauthorized }: Props) {
  const [version, setVersion] = useState<string>();

  useEffect(() => {
    let alive = true;
    app
      .version()
      .then((v) => alive && setVersion(v))
      .catch(() => undefined);
    return () => {
      alive = false;
    };
  }, []);

  return (
    <header className="lk-library-header">
      <div className="lk-library-brand">
        <h1>砚屿</h1>
        <p>在本机构建你的世界：设定、关系与时间线都只保存在这台电脑上。</p>
      </div>
      <div className="lk-library-meta">
        {worldCount !== undefined && <span className="lk-world-count">{`我的世界 · ${worldCount} 个`}</span>}
        {version && <span data-testid="app-version">{`版本 ${version}`}</span>}
        <ConnectionIndicator />
        <ThemeSwitcher />
      </div>
      {unauthorized && (
        <Alert
          className="lk-library-alert"
          type="error"
          showIcon
          title="访问令牌缺失或已失效：请使用程序启动时打印的地址打开本页。"
        />
      )}
    </header>
  );
}
