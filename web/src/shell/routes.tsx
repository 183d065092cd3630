// The route table of the interface.
import { createBrowserRouter, Navigate, Outlet } from 'react-router';
import { FirstRoleGuide } from '../worlds/FirstRoleGuide';
import { useVisitRecorder } from '../worlds/useVisitRecorder';
import { WorkspaceFrame } from '../worlds/WorkspaceFrame';
import { WorldDashboard } from '../worlds/WorldDashboard';
import { WorldLibraryPage } from '../worlds/WorldLibraryPage';
import { ComingSoonPage } from './ComingSoonPage';
import { NotFoundPage } from './NotFoundPage';

/** Every completed navigation passes here, so the resume position follows the user. */
function Root() {
  useVisitRecorder();
  return <Outlet />;
}

export function createAppRouter() {
  return createBrowserRouter([
    {
      element: <Root />,
      children: [
        { path: '/', element: <Navigate to="/app" replace /> },
        { path: '/app', element: <WorldLibraryPage /> },
        {
          path: '/world/:worldId',
          element: <WorkspaceFrame />,
          children: [
            { index: true, element: <WorldDashboard /> },
            { path: 'first-role', element: <FirstRoleGuide /> },
            { path: '*', element: <ComingSoonPage name="世界工作区" /> },
          ],
        },
        { path: '*', element: <NotFoundPage /> },
      ],
    },
  ]);
}
