// Boots the interface: the session token out of the address before anything talks to the server,
// the stored theme before anything is drawn, the widget theme, the router and the live event stream.
import { App as WidgetApp } from 'antd';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RouterProvider } from 'react-router';
import { connectEventStream } from './api/eventStream';
import { sessionToken } from './api/sessionToken';
import { startDesktopRuntime } from './shell/desktopRuntime';
import { createAppRouter } from './shell/routes';
import './shell/theme.css';
import './shell/shell.css';
import { ThemeProvider } from './shell/ThemeProvider';
import { themeService } from './shell/themeService';
import './worlds/worlds.css';

sessionToken.adoptFromAddress();
themeService.applyInitial();
connectEventStream();
startDesktopRuntime();

const router = createAppRouter();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <ThemeProvider>
      <WidgetApp>
        <RouterProvider router={router} />
      </WidgetApp>
    </ThemeProvider>
  </StrictMode>,
);
