// Remembers every completed navigation as its world's resume position; the core decides whether
// the route is worth keeping and never announces it.
import { useEffect } from 'react';
import { useLocation } from 'react-router';
import { worldVisitHistory } from '../api';

export function useVisitRecorder(): void {
  const location = useLocation();
  const url = `${location.pathname}${location.search}`;
  useEffect(() => {
    if (!url.startsWith('/world/')) return;
    worldVisitHistory
      .record({ url })
      .catch((error: unknown) => console.warn('[WorldVisitHistoryService] Failed to remember last route:', error));
  }, [url]);
}
