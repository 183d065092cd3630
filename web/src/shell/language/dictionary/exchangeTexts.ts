// English for world packages: the library's import, the settings page's backup section, the sample
// copy and the progress of a running transfer.
export const exchangeTexts: Record<string, string> = {
  导入世界: 'Import World',
  '导入失败，请确认文件是砚屿导出的 .world 或 .json 备份文件。':
    'Import failed. Make sure the file is a .world or .json backup exported by Inkisle.',
  功能与数据: 'Features & Data',
  本地备份: 'Local Backup',
  '系统备份包含这个世界的全部资料，用于恢复或迁移；导入备份会创建一个新世界，不会覆盖现有资料。':
    'A system backup holds everything in this world, for restoring or moving it; importing a backup creates a new world and never overwrites what you have.',
  '导出系统备份（.world）': 'Export System Backup (.world)',
  导出系统备份: 'Export System Backup',
  导入备份文件为新世界: 'Import Backup as New World',
  备份已导出: 'Backup exported',
  '这个文件用于恢复或迁移，不是给人阅读的成果文档。': 'This file is for restoring or moving the world; it is not a document for reading.',
  '备份失败，请确认浏览器允许下载后重试。': 'Backup failed. Make sure the browser allows downloads, then try again.',
  备份失败: 'Backup failed',
  '请确认浏览器允许下载后重试。': 'Make sure the browser allows downloads, then try again.',
  复制为我的世界: 'Copy as My World',
  '示例复制失败，请确认浏览器允许本地存储后重试。': 'The sample could not be copied. Make sure the browser allows local storage, then try again.',
  '正在读取文件…': 'Reading the file…',
  '正在写入新世界，请稍候…': 'Writing the new world, please wait…',
  '正在整理世界数据…': 'Gathering the world’s data…',
};

export const exchangePhraseRules: readonly (readonly [string, string])[] = [
  ['^正在上传备份文件：([\\d.]+) MB$', 'Uploading the backup file: $1 MB'],
  ['^正在导出备份：([\\d.]+) MB$', 'Exporting the backup: $1 MB'],
];
