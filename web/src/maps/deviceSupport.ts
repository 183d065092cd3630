// Whether this device suits the map pages: phones and similar browsers, narrow windows, and
// touch-first screens below a desktop width are refused; re-tested on resize and pointer change.
import { useEffect, useState } from 'react';

const PHONE = /Android|webOS|iPhone|iPod|BlackBerry|IEMobile|Opera Mini/i;

export function deviceSupported(userAgent: string, width: number, coarsePointer: boolean): boolean {
  if (PHONE.test(userAgent)) return false;
  if (width < 900) return false;
  return !(coarsePointer && width < 1180);
}

const current = () =>
  deviceSupported(navigator.userAgent, window.innerWidth, window.matchMedia?.('(pointer: coarse)').matches ?? false);

export function useDeviceSupported(): boolean {
  const [supported, setSupported] = useState(current);
  useEffect(() => {
    const check = () => setSupported(current());
    const media = window.matchMedia?.('(pointer: coarse)');
    window.addEventListener('resize', check);
    media?.addEventListener('change', check);
    return () => {
      window.removeEventListener('resize', check);
      media?.removeEventListener('change', check);
    };
  }, []);
  return supported;
}
