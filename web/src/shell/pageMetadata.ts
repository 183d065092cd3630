// Document titles and search-engine metadata for every address.

const WORKSPACE_TITLE = '砚屿工作台｜本地世界观资料管理';
const WORKSPACE_DESCRIPTION =
  '砚屿工作台用于管理本地世界观数据、条目、时间线、地图与创作资料；该页面不参与搜索引擎收录。';

interface PublicPage {
  title: string;
  description: string;
}

/** Pages a search engine may index, keyed by path with a trailing "/". */
const PUBLIC_PAGES: Record<string, PublicPage> = {
  '/': {
    title: '砚屿｜世界观设定、TRPG跑团与创作资料管理工具',
    description: '砚屿是本地优先的世界观构建工具：模块、条目、关系、历法、时间线与地图，数据只保存在你的设备上。',
  },
  '/cooperation/': {
    title: '创作者社群合作｜砚屿世界观与TRPG工具',
    description: '砚屿与创作者社群的合作方式与联系渠道。',
  },
  '/credits/': {
    title: '鸣谢与共创者｜砚屿世界观创作工具',
    description: '感谢为砚屿提供反馈、测试与建议的创作者。',
  },
};

export interface PageMetadata {
  title: string;
  description: string;
  robots: 'index,follow' | 'noindex,nofollow';
  canonical: string;
}

/** Metadata for a path: a public page's own, or the workspace's; a route title replaces the title. */
export function metadataFor(pathname: string, siteOrigin: string, routeTitle?: string): PageMetadata {
  const key = pathname.endsWith('/') ? pathname : `${pathname}/`;
  const pub = PUBLIC_PAGES[key];
  const base: PageMetadata = pub
    ? { title: pub.title, description: pub.description, robots: 'index,follow', canonical: `${siteOrigin}${key}` }
    : { title: WORKSPACE_TITLE, description: WORKSPACE_DESCRIPTION, robots: 'noindex,nofollow', canonical: `${siteOrigin}/` };
  return routeTitle ? { ...base, title: routeTitle } : base;
}

function setMeta(selector: string, create: () => HTMLElement, apply: (el: HTMLElement) => void): void {
  let el = document.head.querySelector<HTMLElement>(selector);
  if (!el) {
    el = create();
    document.head.appendChild(el);
  }
  apply(el);
}

/** Writes the metadata into the document head. */
export function applyPageMetadata(meta: PageMetadata): void {
  document.title = meta.title;
  setMeta(
    'meta[name="description"]',
    () => Object.assign(document.createElement('meta'), { name: 'description' }),
    (el) => el.setAttribute('content', meta.description),
  );
  setMeta(
    'meta[name="robots"]',
    () => Object.assign(document.createElement('meta'), { name: 'robots' }),
    (el) => el.setAttribute('content', meta.robots),
  );
  setMeta(
    'link[rel="canonical"]',
    () => Object.assign(document.createElement('link'), { rel: 'canonical' }),
    (el) => el.setAttribute('href', meta.canonical),
  );
}
