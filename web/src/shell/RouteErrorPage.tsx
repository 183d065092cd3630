// What a route shows instead of a page that failed to render or to load: a readable message in the
// interface language, the way back to the library and a reload, never the router's raw error screen.
import { Button, Result } from 'antd';
import { useEffect } from 'react';
import { isRouteErrorResponse, Link, useRouteError } from 'react-router';
import { startPageTranslator } from './language/pageTranslator';
import './routeError.css';

/** Long enough to recognise the fault, short enough that an odd record cannot flood the page. */
const DETAIL_LIMIT = 600;

type Failure = 'missing' | 'load' | 'render';

function failureOf(error: unknown): Failure {
  if (isRouteErrorResponse(error) && error.status === 404) return 'missing';
  const text = error instanceof Error ? `${error.name} ${error.message}` : '';
  // A page's code that could not be fetched: the program was updated or stopped under the page.
  if (/dynamically imported module|module script|ChunkLoadError|Importing a module/i.test(text)) return 'load';
  return 'render';
}

function detailOf(error: unknown): string {
  let text: string;
  if (isRouteErrorResponse(error)) text = `${error.status} ${error.statusText}`;
  else if (error instanceof Error) text = `${error.name}: ${error.message}`;
  else text = String(error);
  return text.length > DETAIL_LIMIT ? `${text.slice(0, DETAIL_LIMIT)}…` : text;
}

const TEXTS: Record<Failure, { title: string; subTitle: string }> = {
  missing: { title: '页面不存在', subTitle: '这个地址没有对应的页面。' },
  load: { title: '页面没能加载', subTitle: '页面文件读取失败，程序可能刚刚更新或重新启动过。重新加载页面即可继续。' },
  render: { title: '这个页面暂时无法显示', subTitle: '页面遇到了一条无法识别的内容或一个意外错误。你的资料没有受到影响。' },
};

export function RouteErrorPage() {
  const error = useRouteError();
  const failure = failureOf(error);
  const texts = TEXTS[failure];

  useEffect(() => {
    // The root layout may be the part that failed: the message still has to be in the interface language.
    startPageTranslator();
    if (failure !== 'missing') console.error('[RouteError] a page failed:', error);
  }, [error, failure]);

  return (
    <div lk-i18n-root="" className="lk-route-error" role="alert">
      <Result
        status={failure === 'missing' ? '404' : 'error'}
        title={texts.title}
        subTitle={texts.subTitle}
        extra={[
          <Link key="library" to="/app">
            <Button type="primary">返回世界库</Button>
          </Link>,
          <Button key="reload" onClick={() => window.location.reload()}>
            重新加载
          </Button>,
        ]}
      >
        {failure !== 'missing' && (
          <details className="lk-route-error-detail">
            <summary>错误详情</summary>
            <pre>{detailOf(error)}</pre>
          </details>
        )}
      </Result>
    </div>
  );
}
