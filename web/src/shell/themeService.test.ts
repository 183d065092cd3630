// The theme service: normalisation and persistence, the classes it applies, and the circular switch
// with its geometry, its fall-backs, its time caps and the one pending request.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { LocalPreferences } from '../store/localPreferences';
import { switchDuration, switchRadius, ThemeService, WAIT_SLACK_MS, type ThemeEnvironment } from './themeService';
import { THEME_PREFERENCE_KEY } from './themes';

interface Fake {
  env: ThemeEnvironment;
  storage: Map<string, string>;
  writes: string[];
  transitions: string[];
  animations: { keyframes: Record<string, unknown>; options: KeyframeAnimationOptions }[];
}

type TransitionMode = 'normal' | 'hang' | 'throw' | 'none';

function fake(options: { stored?: string; reducedMotion?: boolean; transition?: TransitionMode } = {}): Fake {
  const storage = new Map<string, string>();
  if (options.stored !== undefined) storage.set(THEME_PREFERENCE_KEY, options.stored);
  const writes: string[] = [];
  const transitions: string[] = [];
  const animations: Fake['animations'] = [];
  const doc = document.implementation.createHTMLDocument('theme');
  const mode = options.transition ?? 'normal';
  if (mode !== 'none') {
    Object.assign(doc, {
      startViewTransition(update: () => void) {
        if (mode === 'throw') throw new Error('no transitions today');
        transitions.push(doc.documentElement.getAttribute('data-lk-theme') ?? '');
        if (mode === 'hang') return { ready: new Promise(() => {}), finished: new Promise(() => {}) };
        const done = Promise.resolve().then(update);
        return { ready: done, finished: done };
      },
    });
  }
  Object.assign(doc.documentElement, {
    animate(keyframes: Record<string, unknown>, opts: KeyframeAnimationOptions) {
      animations.push({ keyframes, options: opts });
      return { finished: Promise.resolve() };
    },
  });
  const win = {
    innerWidth: 800,
    innerHeight: 600,
    matchMedia: (query: string) => ({ matches: Boolean(options.reducedMotion) && query.includes('reduce') }),
    requestAnimationFrame: (cb: () => void) => setTimeout(cb, 0),
    setTimeout: (cb: () => void, ms: number) => setTimeout(cb, ms),
    clearTimeout: (id: ReturnType<typeof setTimeout>) => clearTimeout(id),
  } as unknown as Window;
  const prefs = new LocalPreferences(
    () =>
      ({
        getItem: (k: string) => storage.get(k) ?? null,
        setItem: (k: string, v: string) => {
          writes.push(v);
          storage.set(k, v);
        },
        removeItem: (k: string) => storage.delete(k),
      }) as unknown as Storage,
  );
  return { env: { document: doc, window: win, prefs }, storage, writes, transitions, animations };
}

/** A service over the fake page, with the stored theme already applied as at start-up. */
function started(f: Fake): ThemeService {
  const service = new ThemeService(f.env);
  service.applyInitial();
  return service;
}

function classesOf(el: Element): string[] {
  return [...el.classList].sort();
}

afterEach(() => {
  vi.useRealTimers();
});

describe('theme service', () => {
  it.each([
    ['dark', 'dark'],
    ['eye-paper', 'eye-paper'],
    ['color-blind', 'color-blind'],
    ['Dark', 'light'],
    ['sepia', 'light'],
    ['', 'light'],
  ])('starts from the stored value %j as %s', (stored, want) => {
    const f = fake({ stored });
    expect(new ThemeService(f.env).themeId).toBe(want);
  });

  it('marks html and body with the theme class, app-dark only for dark, and the data attribute', async () => {
    const f = fake({ stored: 'dark', reducedMotion: true });
    const service = new ThemeService(f.env);
    service.applyInitial();
    const { documentElement: html, body } = f.env.document;
    expect(classesOf(html)).toEqual(['app-dark', 'lk-theme-dark']);
    expect(classesOf(body)).toEqual(['app-dark', 'lk-theme-dark']);
    expect(body.getAttribute('data-lk-theme')).toBe('dark');

    await service.setTheme('eye-green');
    expect(classesOf(html)).toEqual(['lk-theme-eye-green']);
    expect(classesOf(body)).toEqual(['lk-theme-eye-green']);
    expect(html.getAttribute('data-lk-theme')).toBe('eye-green');
    expect(f.storage.get(THEME_PREFERENCE_KEY)).toBe('eye-green');
    expect(service.currentTheme.label).toBe('青绿护眼');
  });

  it('does nothing and writes nothing for the current theme', async () => {
    const f = fake({ stored: 'eye-warm' });
    const service = new ThemeService(f.env);
    await service.setTheme('eye-warm');
    expect(f.writes).toEqual([]);
    expect(f.transitions).toEqual([]);
  });

  it.each<[string, { reducedMotion?: boolean; transition?: TransitionMode }]>([
    ['reduced motion is asked for', { reducedMotion: true }],
    ['view transitions are missing', { transition: 'none' }],
  ])('commits at once when %s', async (_name, options) => {
    const f = fake(options);
    const service = new ThemeService(f.env);
    await service.setTheme('dark', { clientX: 1, clientY: 1 });
    expect(service.themeId).toBe('dark');
    expect(f.writes).toEqual(['dark']);
    expect(f.animations).toEqual([]);
  });

  it('grows a circle from the pointer over the whole window', async () => {
    const f = fake();
    const service = started(f);
    await service.setTheme('dark', { clientX: 100, clientY: 50 });
    expect(service.themeId).toBe('dark');
    expect(f.transitions).toEqual(['light']);
    const [grow, fade] = f.animations;
    // Farthest corner (800, 600): hypot(700, 550) + 32 = 922.2, rounded up.
    expect(grow.keyframes.clipPath).toEqual([
      'circle(0px at 100px 50px)',
      'circle(572px at 100px 50px)',
      'circle(923px at 100px 50px)',
    ]);
    expect(grow.options).toMatchObject({ duration: 540, pseudoElement: '::view-transition-new(root)' });
    expect(fade.options).toMatchObject({ duration: 460, pseudoElement: '::view-transition-old(root)' });
    expect(f.env.document.documentElement.classList.contains('lk-theme-transition-lock')).toBe(false);
    expect(service.isSwitching).toBe(false);
  });

  it('starts from the centre of the clicked element, else of the window', async () => {
    const f = fake();
    const service = new ThemeService(f.env);
    const button = f.env.document.createElement('button');
    button.getBoundingClientRect = () => ({ left: 10, top: 20, width: 40, height: 20 }) as DOMRect;
    await service.setTheme('eye-warm', { currentTarget: button });
    await service.setTheme('eye-paper');
    expect(f.animations[0].keyframes.clipPath).toContain(`circle(${switchRadius({ x: 30, y: 30 }, 800, 600)}px at 30px 30px)`);
    expect(f.animations[2].keyframes.clipPath).toContain('circle(0px at 400px 300px)');
    expect(f.animations[0].options.duration).toBe(420);
  });

  it('lets the last of several quick requests win, with one further switch', async () => {
    const f = fake();
    const service = started(f);
    const first = service.setTheme('dark');
    expect(service.isSwitching).toBe(true);
    await service.setTheme('eye-green');
    await service.setTheme('color-blind');
    await first;
    expect(service.themeId).toBe('color-blind');
    expect(f.transitions).toEqual(['light', 'dark']);
    expect(f.writes).toEqual(['dark', 'color-blind']);
  });

  it('drops a pending request for the theme that ends up current', async () => {
    const f = fake();
    const service = started(f);
    const first = service.setTheme('dark');
    await service.setTheme('dark');
    await first;
    expect(f.transitions).toEqual(['light']);
  });

  it('never lets a hanging transition keep the old theme or the lock', async () => {
    vi.useFakeTimers();
    const f = fake({ transition: 'hang' });
    const service = new ThemeService(f.env);
    const done = service.setTheme('dark');
    await vi.advanceTimersByTimeAsync(540 + WAIT_SLACK_MS - 1);
    expect(service.isSwitching).toBe(true);
    await vi.advanceTimersByTimeAsync(2 * (540 + WAIT_SLACK_MS));
    await done;
    expect(service.themeId).toBe('dark');
    expect(f.storage.get(THEME_PREFERENCE_KEY)).toBe('dark');
    expect(f.env.document.documentElement.classList.contains('lk-theme-transition-lock')).toBe(false);
  });

  it('commits directly when the transition fails', async () => {
    const f = fake({ transition: 'throw' });
    const service = new ThemeService(f.env);
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    await service.setTheme('eye-warm');
    expect(service.themeId).toBe('eye-warm');
    expect(service.isSwitching).toBe(false);
    expect(f.env.document.documentElement.classList.contains('lk-theme-transition-lock')).toBe(false);
  });

  it('toggles dark to light and every other theme to dark', async () => {
    for (const [from, to] of [
      ['dark', 'light'],
      ['light', 'dark'],
      ['eye-paper', 'dark'],
    ]) {
      const service = new ThemeService(fake({ stored: from, reducedMotion: true }).env);
      await service.toggleDayNight();
      expect(service.themeId).toBe(to);
    }
  });

  it('starts light and keeps working when storage is unavailable', async () => {
    const f = fake({ reducedMotion: true });
    const broken = new LocalPreferences(() => {
      throw new Error('storage disabled');
    });
    const service = new ThemeService({ ...f.env, prefs: broken });
    expect(service.themeId).toBe('light');
    await service.setTheme('dark');
    expect(service.themeId).toBe('dark');
  });

  it('times the switch by whether dark is involved', () => {
    expect(switchDuration('light', 'dark')).toBe(540);
    expect(switchDuration('dark', 'eye-warm')).toBe(540);
    expect(switchDuration('light', 'eye-warm')).toBe(420);
    expect(switchDuration('dark', 'dark')).toBe(420);
  });
});
