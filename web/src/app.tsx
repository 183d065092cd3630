// The interface itself, loaded by the boot script: the stored theme before anything is drawn, the
// widget theme, the router and the desktop edition's runtime.
import { App as WidgetApp } from 'antd';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { RouterProvider } from 'react-router';
import { startDesktopRuntime } from './shell/desktopRuntime';
import { createAppRouter } from './shell/routes';
import './shell/theme.css';
import './shell/shell.css';
import { ThemeProvider } from './shell/ThemeProvider';
import { themeService } from './shell/themeService';
import './worlds/worlds.css';

export function startInterface(root: HTMLElement): void {
  themeService.applyInitial();
  startDesktopRuntime();
  const router = createAppRouter();
  createRoot(root).render(
    <StrictMode>
      <ThemeProvider>
        <WidgetApp>
          <RouterProvider router={router} />
        </WidgetApp>
      </ThemeProvider>
    </StrictMode>,
  );
}
