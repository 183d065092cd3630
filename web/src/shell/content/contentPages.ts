// The short content pages: legal texts, guides, credits, cooperation, customisation, lab, onboarding.
// Each text is written in both languages here, so the English dictionary takes them from this file.

export interface Bilingual {
  zh: string;
  en: string;
}

export interface ContentPage {
  heading: Bilingual;
  paragraphs: Bilingual[];
}

const t = (zh: string, en: string): Bilingual => ({ zh, en });

const LOCAL_DATA = t(
  '你的世界、条目、关系、历法和地图都保存在这台设备的本地数据库里，不会自动上传到任何服务器。',
  'Your worlds, entries, relations, calendars and maps are stored in a local database on this device and are never uploaded automatically.',
);

export const contentPages = {
  'legal-user': {
    heading: t('用户协议', 'User Agreement'),
    paragraphs: [
      t('砚屿是一款在本机运行的世界观整理工具。你可以自由地用它创作、整理和导出自己的设定。', 'Inkisle is a worldbuilding tool that runs on your own computer. You may freely use it to create, organise and export your settings.'),
      t('你在砚屿中创作的内容归你所有；我们不会读取、收集或使用这些内容。', 'What you create in Inkisle belongs to you; we never read, collect or use it.'),
      t('请自行定期导出备份。软件按现状提供，我们会尽力修复问题，但无法对数据丢失承担责任。', 'Please export backups regularly. The software is provided as is; we do our best to fix problems but cannot be held liable for lost data.'),
    ],
  },
  'legal-privacy': {
    heading: t('数据与隐私说明', 'Data and Privacy'),
    paragraphs: [
      LOCAL_DATA,
      t('只有在你主动使用时，程序才会联网：检查桌面版更新、加密云备份、下载本地语言模型文件。', 'The program goes online only when you ask it to: to check for desktop updates, for the encrypted cloud backup and to download local language model files.'),
      t('界面偏好（主题、语言、视图方式）保存在本机浏览器存储中。', 'Interface preferences (theme, language, view modes) are kept in this device’s browser storage.'),
    ],
  },
  'legal-cloud-backup': {
    heading: t('加密云备份服务协议', 'Encrypted Cloud Backup Agreement'),
    paragraphs: [
      t('云备份是可选功能。备份文件在你的设备上用你设定的密码加密后才会上传。', 'Cloud backup is optional. A backup is encrypted on your device with a password you choose before it is uploaded.'),
      t('我们无法解密你的备份，也无法找回遗忘的密码；请妥善保管密码。', 'We cannot decrypt your backups or recover a forgotten password; keep your password safe.'),
    ],
  },
  credits: {
    heading: t('鸣谢与共创者', 'Credits and Co-creators'),
    paragraphs: [
      t('感谢每一位提出反馈、参与测试和分享创作经验的作者、跑团主持人与世界观爱好者。', 'Thanks to every writer, game master and worldbuilder who sent feedback, tested early versions and shared their experience.'),
      t('砚屿使用了许多优秀的开源软件，感谢它们的作者与维护者。', 'Inkisle is built on many fine open-source projects; thanks to their authors and maintainers.'),
    ],
  },
  cooperation: {
    heading: t('创作者社群合作', 'Creator Community Cooperation'),
    paragraphs: [
      t('如果你的社群、工作室或跑团团体希望一起整理世界观资料，欢迎与我们交流需求。', 'If your community, studio or gaming group wants to organise worldbuilding material together, we would like to hear what you need.'),
      t('合作不会涉及你的设定内容：所有资料仍然只保存在各自的设备上。', 'Cooperation never involves your setting content: all material stays on each member’s own device.'),
    ],
  },
  guide: {
    heading: t('砚屿指南', 'Inkisle Guide'),
    paragraphs: [
      t('砚屿帮助你把零散的设定整理成结构化的世界：先建分类，再录入条目，然后用关系、时间线和地图把它们连起来。', 'Inkisle helps you turn scattered notes into a structured world: create categories, write entries, then connect them with relations, a timeline and maps.'),
      t('从世界库新建一个世界，或打开示例世界看看完整的样子。', 'Create a world from the library, or open the sample world to see a complete one.'),
    ],
  },
  'guide-worldbuilding-tool': {
    heading: t('什么是世界观设定工具', 'What Is a Worldbuilding Tool'),
    paragraphs: [
      t('世界观设定工具把人物、势力、地点、事件和规则放进可检索、可关联的卡片里，而不是散落在文档中。', 'A worldbuilding tool keeps characters, factions, places, events and rules in searchable, linked cards instead of scattered documents.'),
      t('在砚屿里，每个分类都可以定义自己的填写项，条目按这些填写项整理。', 'In Inkisle each category defines its own fields, and entries are written against those fields.'),
    ],
  },
  'guide-trpg-notes': {
    heading: t('TRPG跑团资料如何整理', 'Organising TRPG Campaign Notes'),
    paragraphs: [
      t('把角色、据点、线索和事件分别建成条目，用关系记录谁认识谁、谁属于哪个势力。', 'Make characters, locations, clues and events into entries, and record with relations who knows whom and who belongs to which faction.'),
      t('用时间线按世界历法排好事件，跑团时随时检索。', 'Order events on the timeline in your world’s calendar and look them up during a session.'),
    ],
  },
  'guide-local-first': {
    heading: t('为什么砚屿采用本地优先存储', 'Why Inkisle Stores Everything Locally'),
    paragraphs: [
      LOCAL_DATA,
      t('本地优先意味着没有网络也能完整使用，数据的去留完全由你决定。', 'Local first means the tool works fully offline and you alone decide what happens to your data.'),
    ],
  },
  customization: {
    heading: t('工作流定制', 'Workflow Customisation'),
    paragraphs: [
      t('如果你需要特别的字段类型、模板或导入导出格式，可以在这里描述你的工作流，我们会评估是否适合加入。', 'If you need special field types, templates or import and export formats, describe your workflow here and we will consider adding it.'),
    ],
  },
  onboarding: {
    heading: t('全局指南', 'Getting Started'),
    paragraphs: [
      t('第一步：在「分类与模板」里确认需要的分类和填写项。', 'Step one: check the categories and fields you need under “Categories & Templates”.'),
      t('第二步：在「设定资料」里录入条目，用标签和资料分组整理它们。', 'Step two: write entries under “Setting Entries” and organise them with tags and groups.'),
      t('第三步：用关系、时间线和地图把条目连接起来，再用设定检查找出矛盾。', 'Step three: connect entries with relations, the timeline and maps, then use the consistency check to find contradictions.'),
    ],
  },
  lab: {
    heading: t('实验室', 'Lab'),
    paragraphs: [
      t('这里汇集仍在试验中的高级功能。它们可能会调整，请在使用前导出备份。', 'Experimental advanced features gather here. They may change, so export a backup before using them.'),
    ],
  },
} satisfies Record<string, ContentPage>;

export type ContentPageId = keyof typeof contentPages;

/** Every Chinese text of the content pages with its English. */
export function contentDictionary(): Record<string, string> {
  const out: Record<string, string> = {};
  for (const page of Object.values(contentPages) as ContentPage[]) {
    for (const text of [page.heading, ...page.paragraphs]) out[text.zh] = text.en;
  }
  return out;
}
