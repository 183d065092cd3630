// Shown for an address that matches no route.
import { Button, Result } from 'antd';
import { Link } from 'react-router';

export function NotFoundPage() {
  return (
    <Result
      status="404"
      title="页面不存在"
      subTitle="这个地址没有对应的页面。"
      extra={
        <Link to="/app">
          <Button type="primary">返回世界库</Button>
        </Link>
      }
    />
  );
}
