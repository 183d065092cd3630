import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { createMemoryRouter, Outlet, RouterProvider, type RouteObject } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { languageService } from './language/languageService';
import { lazyPage, routeTable, withErrorBoundaries } from './routes';

// React reports its act() environment through this global.
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

function Shell() {
  return (
    <div>
      <nav>世界导航</nav>
      <Outlet />
    </div>
  );
}

/** The fault an odd record used to cause: a world stored without its tags. */
function ReadsMissingList() {
  const world = JSON.parse('{"name":"无标签"}') as { tags: string[] };
  return <p>{world.tags.length}</p>;
}

const failingLoad = () =>
  lazyPage(async () => {
    throw new TypeError('Failed to fetch dynamically imported module: http://127.0.0.1/assets/Page-x.js');
  });

function table(child: RouteObject): RouteObject[] {
  return withErrorBoundaries([
    {
      path: '/',
      Component: Shell,
      children: [{ path: 'app', Component: () => <p>世界库</p> }, child],
    },
  ]);
}

describe('route error boundaries', () => {
  let host: HTMLDivElement;
  let root: Root;

  beforeEach(() => {
    host = document.createElement('div');
    document.body.appendChild(host);
    root = createRoot(host);
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'warn').mockImplementation(() => {});
  });

  afterEach(() => {
    act(() => root.unmount());
    host.remove();
    languageService.setLanguage('zh-CN');
    vi.restoreAllMocks();
  });

  async function show(routes: RouteObject[], path: string): Promise<ReturnType<typeof createMemoryRouter>> {
    const router = createMemoryRouter(routes, { initialEntries: [path] });
    await act(async () => {
      root.render(<RouterProvider router={router} />);
    });
    // A lazy route settles after a few turns.
    for (let i = 0; i < 5; i++) await act(async () => new Promise((r) => setTimeout(r, 0)));
    return router;
  }

  it('puts a boundary on every route of the table', () => {
    const missing: string[] = [];
    const walk = (routes: RouteObject[], trail: string) => {
      for (const r of routes) {
        const name = `${trail}/${r.path ?? (r.index ? '(index)' : '(layout)')}`;
        if (!r.ErrorBoundary && !r.errorElement) missing.push(name);
        if (r.children) walk(r.children, name);
      }
    };
    walk(routeTable, '');
    expect(missing).toEqual([]);
  });

  it.each<{ name: string; child: RouteObject; want: string[]; not?: string[] }>([
    {
      name: 'a page that throws while rendering',
      child: { path: 'world', Component: ReadsMissingList },
      want: ['世界导航', '这个页面暂时无法显示', '你的资料没有受到影响', '返回世界库', '重新加载', "reading 'length'"],
    },
    {
      name: 'a page whose code cannot be fetched',
      child: { path: 'world', ...failingLoad() },
      want: ['世界导航', '页面没能加载', '重新加载', 'dynamically imported module'],
    },
  ])('shows a readable message inside the shell for $name', async ({ child, want }) => {
    await show(table(child), '/world');
    for (const text of want) expect(host.textContent).toContain(text);
    expect(host.textContent).not.toContain('Unexpected Application Error');
  });

  it('leads back to the library', async () => {
    const router = await show(table({ path: 'world', Component: ReadsMissingList }), '/world');
    const back = [...host.querySelectorAll('a')].find((a) => a.textContent?.includes('返回世界库'));
    expect(back?.getAttribute('href')).toBe('/app');
    await act(async () => back!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, button: 0 })));
    expect(router.state.location.pathname).toBe('/app');
    expect(host.textContent).toContain('世界库');
    expect(host.textContent).not.toContain('这个页面暂时无法显示');
  });

  it('speaks English when the interface does', async () => {
    languageService.setLanguage('en-US');
    await show(table({ path: 'world', Component: ReadsMissingList }), '/world');
    await act(async () => new Promise((r) => setTimeout(r, 0)));
    expect(host.textContent).toContain('This page cannot be shown right now');
    expect(host.textContent).toContain('Back to World Library');
    expect(host.textContent).toContain('Reload');
    expect(host.textContent).not.toContain('这个页面暂时无法显示');
  });
});
