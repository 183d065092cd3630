// Boots the interface: widget theme, router, and the live event stream.
import { ConfigProvider } from 'antd';
import zhCN from 'antd/locale/zh_CN';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RouterProvider } from 'react-router';
import { connectEventStream } from './api/eventStream';
import { startDesktopRuntime } from './shell/desktopRuntime';
import { createAppRouter } from './shell/routes';

connectEventStream();
startDesktopRuntime();

const router = createAppRouter();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ConfigProvider locale={zhCN} theme={{ token: { colorPrimary: '#8a5a2b' } }}>
      <RouterProvider router={router} />
    </ConfigProvider>
  </StrictMode>,
);
