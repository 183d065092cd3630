// The colour theme of the whole interface: applied to <html> and <body> before the first render,
// persisted, and switched with a circle that grows from the click through a view transition.
import { LocalPreferences, localPreferences } from '../store/localPreferences';
import {
  DARK_CLASS,
  THEME_LOCK_CLASS,
  THEME_OPTIONS,
  THEME_PREFERENCE_KEY,
  normaliseThemeId,
  themeClass,
  themeOption,
  type ThemeId,
  type ThemeOption,
} from './themes';

export interface Point {
  x: number;
  y: number;
}

/** What the switch needs from the page; tests hand in their own. */
export interface ThemeEnvironment {
  document: Document;
  window: Window;
  prefs: LocalPreferences;
}

type OriginEvent = { clientX?: unknown; clientY?: unknown; currentTarget?: unknown; target?: unknown } | undefined;

const EASING = 'cubic-bezier(0.22, 1, 0.36, 1)';
/** Every wait of the switch gives up this long after the animation should have ended. */
export const WAIT_SLACK_MS = 260;

export function switchDuration(from: ThemeId, to: ThemeId): number {
  return from !== to && (from === 'dark' || to === 'dark') ? 540 : 420;
}

/** The circle must cover the farthest corner of the window, with a margin. */
export function switchRadius(origin: Point, width: number, height: number): number {
  const corners = [
    [0, 0],
    [width, 0],
    [0, height],
    [width, height],
  ];
  const farthest = Math.max(...corners.map(([x, y]) => Math.hypot(x - origin.x, y - origin.y)));
  return Math.ceil(farthest + 32);
}

/** Resolves when the promise settles or after ms, whichever comes first; never rejects. */
function capped(promise: Promise<unknown> | undefined, ms: number, win: Window): Promise<void> {
  if (!promise) return Promise.resolve();
  return new Promise<void>((resolve) => {
    const timer = win.setTimeout(resolve, ms);
    const done = () => {
      win.clearTimeout(timer);
      resolve();
    };
    promise.then(done, done);
  });
}

function nextFrame(win: Window): Promise<void> {
  return new Promise((resolve) => win.requestAnimationFrame(() => resolve()));
}

function isElement(value: unknown): value is Element {
  return typeof value === 'object' && value !== null && typeof (value as Element).getBoundingClientRect === 'function';
}

export class ThemeService {
  readonly options: readonly ThemeOption[] = THEME_OPTIONS;
  private current: ThemeId;
  private switching = false;
  private pending: { id: ThemeId; origin: Point } | undefined;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly env: ThemeEnvironment) {
    this.current = normaliseThemeId(env.prefs.getString(THEME_PREFERENCE_KEY, 'light'));
  }

  get themeId(): ThemeId {
    return this.current;
  }

  get currentTheme(): ThemeOption {
    return themeOption(this.current);
  }

  get isDark(): boolean {
    return this.current === 'dark';
  }

  get isSwitching(): boolean {
    return this.switching;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Puts the stored theme on the document; run once before the first render. */
  applyInitial(): void {
    this.applyClasses(this.current);
  }

  /** Switches to the theme (normalised), animated from the event's point when the page allows it. */
  async setTheme(id: string, event?: OriginEvent): Promise<void> {
    const next = normaliseThemeId(id);
    if (next === this.current && !this.switching) return;
    const origin = this.originOf(event);
    if (this.switching) {
      // Only the latest request waits; earlier ones are dropped.
      this.pending = { id: next, origin };
      return;
    }
    await this.run(next, origin);
  }

  toggleDayNight(event?: OriginEvent): Promise<void> {
    return this.setTheme(this.current === 'dark' ? 'light' : 'dark', event);
  }

  private async run(next: ThemeId, origin: Point): Promise<void> {
    if (!this.canAnimate()) {
      this.commit(next);
    } else {
      await this.animate(next, origin);
    }
    const pending = this.pending;
    this.pending = undefined;
    if (pending && pending.id !== this.current) await this.run(pending.id, pending.origin);
  }

  private canAnimate(): boolean {
    const { document, window } = this.env;
    const reduced = typeof window.matchMedia === 'function' && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    return !reduced && typeof (document as Document & { startViewTransition?: unknown }).startViewTransition === 'function';
  }

  private async animate(next: ThemeId, origin: Point): Promise<void> {
    const { document, window } = this.env;
    const root = document.documentElement;
    const duration = switchDuration(this.current, next);
    const cap = duration + WAIT_SLACK_MS;
    const radius = switchRadius(origin, window.innerWidth, window.innerHeight);
    this.switching = true;
    root.classList.add(THEME_LOCK_CLASS);
    this.notify();
    try {
      const transition = (document as Document & { startViewTransition: (update: () => void) => ViewTransition })
        .startViewTransition(() => this.commit(next));
      await capped(transition.ready, cap, window);
      const at = `at ${origin.x}px ${origin.y}px`;
      const grow = root.animate(
        {
          clipPath: [`circle(0px ${at})`, `circle(${Math.round(radius * 0.62)}px ${at})`, `circle(${radius}px ${at})`],
          opacity: [0.96, 1, 1],
        },
        { duration, easing: EASING, pseudoElement: '::view-transition-new(root)' },
      );
      const fade = root.animate(
        { opacity: [1, 0.96, 0.9], transform: ['scale(1)', 'scale(0.997)', 'scale(0.99)'] },
        { duration: Math.max(260, duration - 80), easing: EASING, pseudoElement: '::view-transition-old(root)' },
      );
      await capped(Promise.allSettled([grow.finished, fade.finished, transition.finished]), cap, window);
      await nextFrame(window);
      await nextFrame(window);
    } catch (error) {
      console.warn('[ThemeService] theme transition failed:', error);
    } finally {
      // A transition that failed or never ran its update must not keep the old theme.
      if (this.current !== next) this.commit(next);
      root.classList.remove(THEME_LOCK_CLASS);
      this.switching = false;
      this.notify();
    }
  }

  private commit(next: ThemeId): void {
    this.current = next;
    this.applyClasses(next);
    this.env.prefs.setString(THEME_PREFERENCE_KEY, next);
    this.notify();
  }

  private applyClasses(id: ThemeId): void {
    const { document } = this.env;
    for (const el of [document.documentElement, document.body]) {
      if (!el) continue;
      for (const option of THEME_OPTIONS) el.classList.remove(themeClass(option.id));
      el.classList.remove(DARK_CLASS);
      el.classList.add(themeClass(id));
      if (id === 'dark') el.classList.add(DARK_CLASS);
      el.setAttribute('data-lk-theme', id);
    }
  }

  private originOf(event: OriginEvent): Point {
    const { window } = this.env;
    if (event && typeof event.clientX === 'number' && typeof event.clientY === 'number') {
      return { x: event.clientX, y: event.clientY };
    }
    const element = isElement(event?.currentTarget) ? event.currentTarget : isElement(event?.target) ? event.target : null;
    if (element) {
      const box = element.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }
    return { x: window.innerWidth / 2, y: window.innerHeight / 2 };
  }

  private notify(): void {
    for (const listener of [...this.listeners]) listener();
  }
}

export const themeService = new ThemeService({
  get document() {
    return document;
  },
  get window() {
    return window;
  },
  prefs: localPreferences,
});
