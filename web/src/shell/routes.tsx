// The route table: every page with its document title, each loaded on first use, each with an error
// boundary so that a page that fails shows a readable message inside its shell.
import type { ComponentType } from 'react';
import { createBrowserRouter, Navigate, type LoaderFunctionArgs, type RouteObject, type ShouldRevalidateFunctionArgs } from 'react-router';
import { askMapEditor } from '../maps/earlyMapOpen';
import { workspaceStore } from '../worlds/WorkspaceStore';
import { ComingSoonPage } from './ComingSoonPage';
import { ContentArticle } from './content/ContentArticle';
import { askDashboard, askEntryList } from './earlyRequests';
import type { ContentPageId } from './content/contentPages';
import { NotFoundPage } from './NotFoundPage';
import { RootLayout } from './RootLayout';
import { RouteErrorPage } from './RouteErrorPage';

/**
 * A page loaded on first use. A load that fails (the program was updated or stopped under the page)
 * becomes a page that throws the failure, so the route's boundary explains it: the router would
 * otherwise show nothing below the root for a route whose loading rejected.
 */
export const lazyPage = (load: () => Promise<ComponentType>): Pick<RouteObject, 'lazy'> => ({
  lazy: async () => {
    try {
      return { Component: await load() };
    } catch (error) {
      return {
        Component: () => {
          throw error;
        },
      };
    }
  },
});

/**
 * Loaders that only start what a world's pages will ask first, so the requests run while the pages'
 * code downloads; they return at once and never hold the navigation. Within one world they do not run
 * again: the open world is kept by the store and follows the change stream.
 */
const opensWorld = {
  loader: ({ params }: LoaderFunctionArgs) => {
    if (params.worldId) void workspaceStore.loadWorld(params.worldId);
    return null;
  },
  shouldRevalidate: ({ currentParams, nextParams }: ShouldRevalidateFunctionArgs) => currentParams.worldId !== nextParams.worldId,
};
const asksDashboard = {
  loader: ({ params }: LoaderFunctionArgs) => {
    if (params.worldId) askDashboard(params.worldId);
    return null;
  },
  shouldRevalidate: () => false,
};
const asksEntryList = {
  loader: ({ params, request }: LoaderFunctionArgs) => {
    if (params.worldId) askEntryList(params.worldId, new URL(request.url).searchParams);
    return null;
  },
  // Filters changed on the open page are asked by the page itself.
  shouldRevalidate: () => false,
};

const asksMapEditor = {
  loader: ({ params }: LoaderFunctionArgs) => {
    if (params.worldId && params.mapId) askMapEditor(params.worldId, params.mapId);
    return null;
  },
  // Asked again only for another map.
  shouldRevalidate: ({ currentParams, nextParams }: ShouldRevalidateFunctionArgs) =>
    currentParams.worldId !== nextParams.worldId || currentParams.mapId !== nextParams.mapId,
};

const content = (pageId: ContentPageId) => () => <ContentArticle pageId={pageId} />;
const coming = (name: string) => () => <ComingSoonPage name={name} />;

function page(path: string, title: string | undefined, Component: ComponentType): RouteObject {
  return { path, handle: { title }, Component };
}

function workspaceChildren(): RouteObject[] {
  return [
    { index: true, ...asksDashboard, ...lazyPage(async () => (await import('../worlds/WorldDashboard')).WorldDashboard) },
    page('guide', '全局指南｜世界观资料管理入门｜砚屿', content('onboarding')),
    {
      path: 'first-role',
      handle: { title: '第一次使用：创建第一位角色｜砚屿墨川' },
      ...lazyPage(async () => (await import('../worlds/FirstRoleGuide')).FirstRoleGuide),
    },
    { path: 'modules', ...lazyPage(async () => (await import('../worlds/modules/ModuleListPage')).ModuleListPage) },
    { path: 'entries', ...asksEntryList, ...lazyPage(async () => (await import('../worlds/entryList/EntryListPage')).EntryListPage) },
    {
      path: 'statistics',
      handle: { title: '世界观统计｜世界观数据可视化｜砚屿' },
      ...lazyPage(async () => (await import('../worlds/statistics/WorldStatisticsPage')).WorldStatisticsPage),
    },
    {
      path: 'tags',
      handle: { title: '标签索引｜世界观关键词与资料检索｜砚屿' },
      ...lazyPage(async () => (await import('../worlds/tags/TagIndexPage')).TagIndexPage),
    },
    {
      path: 'collections',
      handle: { title: '设定包｜世界观条目分组管理｜砚屿' },
      ...lazyPage(async () => (await import('../worlds/collections/CollectionsPage')).CollectionsPage),
    },
    page('materials', '设定整理台｜创作资料提取与整理｜砚屿', coming('资料整理台')),
    {
      path: 'annotations',
      handle: { title: '创作批注｜世界观设定批注与追踪｜砚屿' },
      ...lazyPage(async () => (await import('../worlds/annotations/AnnotationsPage')).AnnotationsPage),
    },
    {
      path: 'settings',
      handle: { title: '功能与数据｜本地备份、导出与工具设置｜砚屿' },
      ...lazyPage(async () => (await import('../worlds/settings/WorldSettingsPage')).WorldSettingsPage),
    },
    { path: 'calendar', ...lazyPage(async () => (await import('../time/calendar/CalendarPage')).CalendarPage) },
    { path: 'timeline', ...lazyPage(async () => (await import('../time/timeline/TimelinePage')).TimelinePage) },
    {
      path: 'relations',
      handle: { title: '关系图谱｜人物、势力与条目关系可视化｜砚屿' },
      ...lazyPage(async () => (await import('../graph/RelationGraphPage')).RelationGraphPage),
    },
    {
      path: 'map',
      handle: { title: '世界地图索引｜地点与地图资料管理｜砚屿' },
      ...lazyPage(async () => (await import('../maps/MapManagerPage')).MapManagerPage),
    },
    page('lab', '实验室｜墨川高级与试验功能｜砚屿', content('lab')),
    page('wiki', '百科词条｜世界观资料识别与词条整理｜砚屿', coming('百科词条')),
    {
      path: 'consistency',
      handle: { title: '设定一致性检查｜世界观资料冲突排查｜砚屿' },
      ...lazyPage(async () => (await import('../checks/ConsistencyCheckPage')).ConsistencyCheckPage),
    },
    page('ecology', '角色生态沙盒｜世界观人物事件模拟｜砚屿', coming('角色生态沙盒')),
    {
      path: 'outcomes',
      handle: { title: '世界成果｜导出、写作上下文与受控分享｜砚屿' },
      ...lazyPage(async () => (await import('../exchange/outcomes/WorldOutcomesPage')).WorldOutcomesPage),
    },
    page('writing', '设定辅助写作｜基于世界观资料的写作工具｜砚屿', coming('写作辅助')),
  ];
}

/**
 * Every route gets the error page unless it names its own: the nearest boundary catches, so a failing
 * page is replaced inside its shell and a failing shell inside the root layout.
 */
export function withErrorBoundaries(routes: RouteObject[]): RouteObject[] {
  return routes.map((route) => {
    const bounded = { ...route } as RouteObject;
    if (!bounded.ErrorBoundary && !bounded.errorElement) bounded.ErrorBoundary = RouteErrorPage;
    if (bounded.children) bounded.children = withErrorBoundaries(bounded.children);
    return bounded;
  });
}

export const routeTable: RouteObject[] = withErrorBoundaries([
  {
    Component: RootLayout,
    children: [
      { path: '/', element: <Navigate to="/app" replace /> },
      page('/legal/user-agreement', '用户协议｜砚屿', content('legal-user')),
      page('/legal/privacy', '数据与隐私说明｜砚屿', content('legal-privacy')),
      page('/legal/cloud-backup', '加密云备份服务协议｜砚屿', content('legal-cloud-backup')),
      page('/credits', '鸣谢与共创者｜砚屿世界观创作工具', content('credits')),
      page('/cooperation', '创作者社群合作｜砚屿世界观与TRPG工具', content('cooperation')),
      page('/guide', '砚屿指南｜世界观设定、TRPG跑团与本地优先创作说明', content('guide')),
      page('/guide/worldbuilding-tool', '什么是世界观设定工具｜砚屿指南', content('guide-worldbuilding-tool')),
      page('/guide/trpg-notes', 'TRPG跑团资料如何整理｜砚屿指南', content('guide-trpg-notes')),
      page('/guide/local-first', '为什么砚屿采用本地优先存储｜砚屿指南', content('guide-local-first')),
      {
        path: '/app',
        ...lazyPage(async () => (await import('./library/LibraryShell')).LibraryShell),
        children: [
          {
            index: true,
            handle: { title: '我的世界｜本地世界观创作与管理｜砚屿' },
            ...lazyPage(async () => (await import('../worlds/WorldLibraryPage')).WorldLibraryPage),
          },
          { path: 'inspiration', element: <Navigate to="/app" replace /> },
          page('share', '分享与共创｜世界观展示与安全协作说明｜砚屿', coming('分享与共创')),
          page('customization', '工作流定制｜砚屿基础设施定制评估', content('customization')),
          page('backups', '多设备与备份｜轻量转移与加密云备份｜砚屿', coming('多设备与备份')),
          page('changelog', '更新日志｜砚屿墨川版本记录', coming('更新日志')),
        ],
      },
      {
        path: '/world/:worldId/map/:mapId/edit',
        handle: { title: '编辑世界地图｜地点与地图资料管理｜砚屿' },
        ...asksMapEditor,
        ...lazyPage(async () => (await import('../maps/MapEditorPage')).MapEditorPage),
      },
      {
        path: '/world/:worldId/entries/:entryId',
        ...opensWorld,
        ...lazyPage(async () => (await import('./focus/FocusShell')).FocusShell),
        children: [
          {
            index: true,
            ...lazyPage(async () => (await import('../worlds/entries/EntryEditorPage')).EntryEditorPage),
          },
        ],
      },
      {
        path: '/world/:worldId/modules/:moduleId/schema',
        ...opensWorld,
        ...lazyPage(async () => (await import('./focus/FocusShell')).FocusShell),
        children: [
          {
            index: true,
            ...lazyPage(async () => (await import('../worlds/modules/ModuleSchemaEditorPage')).ModuleSchemaEditorPage),
          },
        ],
      },
      {
        path: '/world/:worldId',
        ...opensWorld,
        ...lazyPage(async () => (await import('./workspace/WorkspaceShell')).WorkspaceShell),
        children: workspaceChildren(),
      },
      { path: '*', Component: NotFoundPage },
    ],
  },
]);

export function createAppRouter() {
  return createBrowserRouter(routeTable);
}
