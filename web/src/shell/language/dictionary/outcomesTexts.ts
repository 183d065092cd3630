// English for the world outcomes page: the world dossier's exports and notices, the cards onward, and
// the print page's fallback notice.
export const outcomesTexts: Record<string, string> = {
  世界成果: 'World Outcomes',
  正在整理可用成果: 'Gathering what this world can become…',
  未找到世界: 'World not found',
  先保存一项真实设定: 'Save a first real setting',
  '世界档案会整理已经保存的设定、关系和时间线；有了第一项设定，这里的导出就可以使用了。':
    'The world dossier gathers the settings, relationships and timeline you have saved; once there is a first setting, the exports here can be used.',
  创建第一位角色: 'Create the First Character',
  世界档案: 'World Dossier',
  '把整个世界整理成一份可阅读的文档：时间线、各分类的设定、时代、节日、关系和地图索引。':
    'Turn the whole world into one readable document: the timeline, the settings of every category, eras, holidays, relationships and the map index.',
  '导出 PDF': 'Export PDF',
  '导出 Word': 'Export Word',
  世界编年史: 'World Chronicle',
  '按时间顺序查看事件、人物经历和重要设定。': 'See events, character histories and key settings in time order.',
  进入时间线: 'Open the Timeline',
  先打开时间线: 'Turn On the Timeline First',
  写作上下文: 'Writing Context',
  '把整理好的设定变成写作时可直接参考的上下文。': 'Turn your organised settings into context you can write from directly.',
  生成写作上下文: 'Build Writing Context',
  先打开写作辅助: 'Turn On Writing Assistance First',
  导出前检查: 'Check Before Exporting',
  '导出或分享前，先找出冲突、缺失和失效的引用。': 'Before exporting or sharing, find conflicts, gaps and broken references.',
  检查当前世界: 'Check This World',
  先打开设定检查: 'Turn On Consistency Check First',
  受控展示与共创任务: 'Showcase & Co-creation',
  '挑选愿意公开的内容，和合作者一起完善世界。': 'Choose what you are willing to show and build the world further with collaborators.',
  整理分享内容: 'Prepare What to Share',
  管理功能与数据: 'Manage Features & Data',
  世界档案已生成: 'World dossier created',
  '已生成可继续编辑的 Word 文档。': 'A Word document you can keep editing has been created.',
  '已打开可保存为 PDF 的阅读页面。': 'A reading page you can save as PDF has been opened.',
  导出失败: 'Export failed',
  '世界档案暂时无法生成，请刷新页面后重试。': 'The world dossier could not be created. Refresh the page and try again.',
  '浏览器拦截了新窗口，已改为下载一个可打印 HTML 文件。打开后点击“保存为 PDF”即可。移动端更建议使用 Word 导出。':
    'The browser blocked the new window, so a printable HTML file was downloaded instead. Open it and click “保存为 PDF” (Save as PDF). On phones, Word export works better.',
};

// "{N} 项设定" already has its rule ("{N} entries"); the relation count is worded to match it.
export const outcomesPhraseRules: readonly (readonly [string, string])[] = [['^(\\d+)\\s*条关系$', '$1 {1:relation|relations}']];
