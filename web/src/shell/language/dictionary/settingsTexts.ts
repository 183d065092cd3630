// English for the world settings page: basic information, feature switches, templates, the JSON entry
// import with its preview and notices, the open-data link, the guide and deleting the world.
export const settingsTexts: Record<string, string> = {
  '功能与数据': 'Features & Data',
  正在加载设置: 'Loading settings',
  未找到世界: 'World not found',
  '管理世界的基本信息、常用功能、备份与批量导入。': 'Manage the world’s basic information, common features, backups and bulk imports.',
  使用指南: 'Guide',
  打开世界成果: 'Open World Outcomes',
  基本信息: 'Basic Information',
  世界名称: 'World Name',
  简介: 'Description',
  类型: 'Genre',
  标签: 'Tags',
  '例如：奇幻、科幻': 'e.g. fantasy, science fiction',
  '用逗号分隔，例如：海洋, 群岛': 'Separated by commas, e.g. ocean, islands',
  保存基本信息: 'Save Basic Information',
  基本信息已保存: 'Basic information saved',
  '先给这个世界写一个名字。': 'Give this world a name first.',
  功能开关: 'Feature Switches',
  '隐藏的功能不会删除数据，只是不在常用入口和筛选项里出现。':
    'Hidden features keep their data; they just stop appearing in common entry points and filters.',
  '保存中…': 'Saving…',
  已打开功能: 'Feature turned on',
  已隐藏功能: 'Feature hidden',
  '律法与制度里已经有内容。关闭后不会删除这些内容，只会在常用入口和筛选项里先隐藏。确认隐藏吗？':
    'Laws & Institutions already has content. Turning it off deletes nothing; it is only hidden from common entry points and filters. Hide it?',
  模板与批量导入: 'Templates & Bulk Import',
  '从 JSON 文件批量新增条目。导入只会新增条目，不会覆盖或删除已有条目；无法匹配模块字段的填写项会在预览里提示并跳过。':
    'Add entries in bulk from a JSON file. Importing only adds entries and never overwrites or deletes existing ones; values that match no field of the content type are reported in the preview and skipped.',
  '下载条目 JSON 模板': 'Download Entry JSON Template',
  '下载事件 JSON 模板': 'Download Event JSON Template',
  下载填写说明: 'Download Filling Guide',
  选择导入到哪个模块: 'Choose the content type to import into',
  '选择 JSON 文件并预览': 'Choose JSON File and Preview',
  请先选择模块: 'Choose a content type first',
  '需要先指定这些条目要导入到哪个模块。': 'Say which content type these entries should go to first.',
  条目文件读取失败: 'Could not read the entry file',
  '请确认上传的是 JSON 格式的条目文件。': 'Make sure the file you upload is an entry file in JSON format.',
  '文件超过 64 MB，请拆分后分批导入。': 'The file is larger than 64 MB. Split it and import it in parts.',
  没有识别到条目: 'No entries recognised',
  '请检查文件是否包含 title / name 和可导入内容。': 'Check that the file holds title / name and content to import.',
  确认导入设定: 'Confirm Import',
  确认导入: 'Import',
  取消: 'Cancel',
  条目导入完成: 'Entries imported',
  条目导入失败: 'Entry import failed',
  '请检查文件结构或稍后重试。': 'Check the file’s structure or try again later.',
  '正在生成导入预览…': 'Preparing the import preview…',
  '正在导入条目…': 'Importing entries…',
  开放资料: 'Open Data',
  '导出的资料遵循公开的开放资料格式，可以在其他工具里继续使用。':
    'Exported material follows the public open-data format, so other tools can keep using it.',
  查看开放资料协议: 'View the Open-Data Protocol',
  '浏览器拦截了新窗口。请允许打开新窗口后重试，或手动访问开放资料协议页面。':
    'The browser blocked the new window. Allow new windows and try again, or visit the open-data protocol page yourself.',
  删除世界: 'Delete World',
  '删除会同时移除模块、条目和关系。': 'Deleting also removes content types, entries and relations.',
  删除当前世界: 'Delete This World',
  功能与数据使用指南: 'Features & Data Guide',
  '基本信息：修改世界名称、简介、类型和标签，标签用逗号分隔。':
    'Basic information: change the world’s name, description, genre and tags; separate tags with commas.',
  '功能开关：打开或隐藏常用入口；隐藏的功能不会删除数据。':
    'Feature switches: show or hide common entry points; hiding a feature deletes no data.',
  '本地备份：导出系统备份，或把备份文件导入为新世界。': 'Local backup: export a system backup, or import a backup file as a new world.',
  '批量导入：先选择模块，再选择 JSON 文件并预览，确认后才会写入，且只会新增条目。':
    'Bulk import: choose a content type, then a JSON file to preview; nothing is written until you confirm, and only new entries are added.',
  '删除世界：会同时移除模块、条目和关系，无法恢复。': 'Delete world: also removes content types, entries and relations, and cannot be undone.',
  // The feature catalogue's descriptions, as the core sends them.
  '把新手路线、功能用途和常见问题放在一起。熟练以后可以隐藏，忘记怎么用时再打开。':
    'Keeps the beginner’s route, what each feature is for and common questions in one place. Hide it once you know your way; open it again when you forget.',
  '按标签快速查看相关设定，适合把人物、地点、事件轻量串起来。':
    'See related settings by tag; a light way to tie characters, places and events together.',
  '把不同类型的设定收进同一个主题里，比如某个国家、章节或剧情线。':
    'Gather settings of different kinds under one theme, such as a country, a chapter or a plotline.',
  '把 Word、Markdown、TXT、聊天记录等旧资料先生成迁移素材卡片，确认后再转成正式设定。':
    'Turn old material (Word, Markdown, TXT, chat logs) into migration cards first, then into real settings once confirmed.',
  '给条目或填写项留下旁注、待确认点、灵感和设定依据。批注默认只服务本地创作，不会变成公开评论。':
    'Leave side notes, open questions, ideas and sources on entries or fields. Notes serve your local writing and never become public comments.',
  '按时间查看事件、人物经历和重要设定，适合历史线比较多的世界。':
    'See events, characters’ lives and key settings in time order; suits worlds with a lot of history.',
  '设置这个世界怎么计算年月日，比如纪元、月份、节日和改历。':
    'Set how this world counts years, months and days: eras, months, holidays and calendar reforms.',
  '把人物、势力、地点、事件之间的连接画出来，适合排查关系网。':
    'Draw the links between characters, factions, places and events; good for untangling a web of relations.',
  '整理地图图片、区域标注和地点索引，适合有地理结构的世界。':
    'Organise map pictures, region marks and a place index; suits worlds with a geography.',
  '检查设定里可能冲突、缺失或指向错误的地方，适合发布前自查。':
    'Check settings for conflicts, gaps and broken references; a self-check before publishing.',
  '根据人物关系、地点和势力生成本地偶发事件。资料还少或暂时用不上时可以隐藏，不会删除已保存的灵感。':
    'Generate local chance events from characters’ relations, places and factions. Hide it while material is thin or you do not need it; saved ideas are kept.',
  '根据已经整理好的设定生成写作上下文。需要开始写片段或场景时再打开即可。':
    'Build writing context from the settings you have organised. Turn it on when you start writing passages or scenes.',
  '记录法律、门规、禁忌、惩罚、条约和组织制度。用不上可以不打开。':
    'Record laws, house rules, taboos, punishments, treaties and institutions. Leave it off if you do not need it.',
  '放还在测试中的功能。默认先隐藏，熟悉基础功能后再打开，避免新用户被 Beta 能力打断。':
    'Holds features still being tested. Hidden by default; turn it on once you know the basics, so Beta features do not get in a new user’s way.',
};

export const settingsPhraseRules: readonly (readonly [string, string])[] = [
  ['^常用入口会显示「(.+)」。$', 'Common entry points will show “$1.”'],
  ['^「(.+)」的数据还在，只是在常用入口和筛选项里暂时隐藏。$', 'The data of “$1” is still there; it is only hidden from common entry points and filters for now.'],
  ['^已导入 (\\d+) 条到「(.+)」，不会覆盖已有条目。$', 'Imported $1 {1:entry|entries} into “$2”; existing entries were not overwritten.'],
  ['^确认删除世界「(.+)」吗？该操作不可恢复。$', 'Delete the world “$1”? This cannot be undone.'],
  ['^正在上传条目文件：([\\d.]+) MB$', 'Uploading the entry file: $1 MB'],
  ['^正在导入条目：(\\d+) / (\\d+)$', 'Importing entries: $1 / $2'],
  ['^文件：(.+)$', 'File: $1'],
  ['^导入到：(.+)$', 'Into: $1'],
  ['^识别到 (\\d+) 条$', '$1 recognised'],
  ['^跳过 (\\d+) 条$', '$1 skipped'],
  ['^标题重复 (\\d+) 条$', '$1 with existing titles'],
  ['^只列出前 (\\d+) 条，共 (\\d+) 条。$', 'Showing the first $1 of $2.'],
  ['^(\\d+) 条内容没有识别到标题，已跳过。$', '$1 {1:item has|items have} no recognisable title and {1:was|were} skipped.'],
  [
    '^(\\d+) 条与当前模块已有标题相同；导入时会新增为独立条目，不会覆盖旧内容。$',
    '$1 {1:title matches|titles match} existing entries of this content type; they are added as separate entries and overwrite nothing.',
  ],
  ['^有 (\\d+) 个填写项名称无法匹配，会跳过：(.+)$', '$1 {1:key matches|keys match} no field and will be skipped: $2'],
];
