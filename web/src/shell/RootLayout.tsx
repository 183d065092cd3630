// The root of the interface: the language root the translator keeps in the current language, the
// page metadata after every navigation, and the visit history.
import { useEffect } from 'react';
import { Outlet, useLocation, useMatches } from 'react-router';
import { app } from '../api';
import { useVisitRecorder } from '../worlds/useVisitRecorder';
import { startPageTranslator } from './language/pageTranslator';
import { applyPageMetadata, metadataFor } from './pageMetadata';

export interface RouteHandle {
  title?: string;
}

let siteOrigin = 'https://lorekeep.app';
void app
  .siteOrigin()
  .then((origin) => (siteOrigin = origin))
  .catch(() => undefined);

export function RootLayout() {
  useVisitRecorder();
  const location = useLocation();
  const matches = useMatches();
  const title = [...matches].reverse().find((m) => (m.handle as RouteHandle | undefined)?.title)?.handle as RouteHandle | undefined;

  useEffect(() => {
    applyPageMetadata(metadataFor(location.pathname, siteOrigin, title?.title));
  }, [location.pathname, title?.title]);

  useEffect(() => {
    startPageTranslator();
  }, []);

  return (
    <div lk-i18n-root="" className="lk-app-root">
      <Outlet />
    </div>
  );
}
