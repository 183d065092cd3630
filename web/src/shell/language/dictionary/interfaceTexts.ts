// English for labels, buttons, page names and short messages of the interface.
export const interfaceTexts: Record<string, string> = {
  砚屿: 'Inkisle',
  世界库: 'World Library',
  未命名世界: 'Untitled World',
  稍后提醒: 'Remind Me Later',
  页面不存在: 'Page Not Found',
  返回世界库: 'Back to World Library',
  重新加载: 'Reload',
  错误详情: 'Error details',
  页面没能加载: 'The page could not be loaded',
  这个页面暂时无法显示: 'This page cannot be shown right now',
  已连接本地服务: 'Connected to the local service',
  正在连接本地服务: 'Connecting to the local service',
  与本地服务的连接已断开: 'Disconnected from the local service',
  切换到英文: 'Switch to English',
  正在建设中: 'Under construction',
};
