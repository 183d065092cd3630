// The frame around the library and the other application pages: brand, world search, import,
// "新建世界" and the "更多功能" menu.
import { Button, Dropdown, Input, Tooltip } from 'antd';
import { Link, NavLink, Outlet, useLocation, useNavigate } from 'react-router';
import { LanguageSwitcher } from '../language/LanguageSwitcher';
import { libraryShellStore, useLibraryShell } from './libraryShellStore';

interface MoreItem {
  key: string;
  label: string;
  hint: string;
  to?: string;
  disabledReason?: string;
}

const MORE_ITEMS: MoreItem[] = [
  { key: 'share', label: '分享与共创', hint: '整理可公开内容和共创任务', to: '/app/share' },
  { key: 'feedback', label: '反馈问题', hint: '报告 Bug 或提出建议', disabledReason: '反馈表单即将推出' },
  { key: 'survey', label: '体验调查', hint: '匿名填写 1 分钟问卷', disabledReason: '问卷即将推出' },
  { key: 'backups', label: '多设备与备份', hint: '轻量转移、加密同步包与云备份入口', to: '/app/backups' },
  { key: 'customization', label: '工作流定制', hint: '字段、模板、导入导出等基础设施评估', to: '/app/customization' },
  { key: 'changelog', label: '更新日志', hint: '查看最近功能变化', to: '/app/changelog' },
];

export function LibraryShell() {
  const { search } = useLibraryShell();
  const navigate = useNavigate();
  const location = useLocation();
  const onLibrary = location.pathname === '/app';

  const startCreate = () => {
    if (!onLibrary) navigate('/app');
    libraryShellStore.requestCreate();
  };

  return (
    <div className="lk-library-shell">
      <header className="lk-library-topbar">
        <Link to="/app" className="lk-brand">
          <span className="lk-brand-mark" aria-hidden>
            砚
          </span>
          <span className="lk-topbar-title">
            <strong>砚屿</strong>
            <small>本地优先的世界观构建工具</small>
          </span>
        </Link>
        <NavLink to="/app" end className={({ isActive }) => `lk-back-link${isActive ? ' is-active' : ''}`}>
          返回我的世界
        </NavLink>
        <Input
          className="lk-library-search"
          placeholder="搜索世界、题材或标签"
          value={search}
          onChange={(e) => {
            libraryShellStore.setSearch(e.target.value);
            if (!onLibrary) navigate('/app');
          }}
          suffix={
            search ? (
              <Button type="link" size="small" onClick={() => libraryShellStore.setSearch('')}>
                清空搜索
              </Button>
            ) : undefined
          }
        />
        <span className="lk-topbar-spacer" />
        <Tooltip title="世界包导入即将推出">
          <Button disabled>导入世界</Button>
        </Tooltip>
        <Button type="primary" onClick={startCreate}>
          新建世界
        </Button>
        <Dropdown
          trigger={['click']}
          menu={{
            items: MORE_ITEMS.map((item) => ({
              key: item.key,
              disabled: Boolean(item.disabledReason),
              label: (
                <div className="lk-more-item">
                  <strong>{item.label}</strong>
                  <small>{item.disabledReason ?? item.hint}</small>
                </div>
              ),
            })),
            onClick: ({ key }) => {
              const item = MORE_ITEMS.find((i) => i.key === key);
              if (item?.to) navigate(item.to);
            },
          }}
        >
          <Button title="反馈、更新与桌面入口">更多功能</Button>
        </Dropdown>
        <LanguageSwitcher />
      </header>
      <Outlet />
    </div>
  );
}
