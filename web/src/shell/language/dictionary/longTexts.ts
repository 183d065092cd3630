// English for paragraphs: introductions, explanations and dialog bodies.
import { contentDictionary } from '../../content/contentPages';

export const longTexts: Record<string, string> = {
  ...contentDictionary(),
  '这个功能还没有完成，完成后会出现在这里。你的资料不受影响。':
    'This feature is not finished yet; it will appear here once it is. Your data is not affected.',
  '在本机构建你的世界：模块、条目、关系、历法与地图，数据只留在这台电脑上。':
    'Build your worlds on this computer: modules, entries, relations, calendars and maps. Your data never leaves this machine.',
  '访问令牌缺失或已失效：请使用程序启动时打印的地址打开本页。':
    'The access token is missing or no longer valid: open this page with the address the program printed when it started.',
  '这个地址没有对应的页面。': 'There is no page at this address.',
  '页面文件读取失败，程序可能刚刚更新或重新启动过。重新加载页面即可继续。':
    'The page files could not be read; the program may have just been updated or restarted. Reload the page to continue.',
  '页面遇到了一条无法识别的内容或一个意外错误。你的资料没有受到影响。':
    'The page met content it could not read, or an unexpected error. Your data is not affected.',
};
