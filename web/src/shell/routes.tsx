// The route table of the interface.
import { createBrowserRouter, Navigate } from 'react-router';
import { NotFoundPage } from './NotFoundPage';
import { StartPage } from './StartPage';

export function createAppRouter() {
  return createBrowserRouter([
    { path: '/', element: <Navigate to="/app" replace /> },
    { path: '/app', element: <StartPage /> },
    { path: '*', element: <NotFoundPage /> },
  ]);
}
