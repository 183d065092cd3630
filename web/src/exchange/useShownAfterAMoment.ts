// Progress of long work is shown only once the work has lasted a moment: a line that flashes for a
// quick transfer says nothing and moves the page.
import { useEffect, useState } from 'react';

/** Work that ends sooner than this never shows its progress. */
export const SHOW_PROGRESS_AFTER_MS = 400;

/** True once `active` has held for a moment; the delay runs once per piece of work, not per stage. */
export function useShownAfterAMoment(active: boolean): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    setShown(false);
    if (!active) return;
    const timer = window.setTimeout(() => setShown(true), SHOW_PROGRESS_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, [active]);
  return active && shown;
}
