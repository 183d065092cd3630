// The entry editor's panels that take effect at once, end to end: a stored entry is filed in a new
// folder, the folder is renamed, made to hold the entry as its main entry, moved to the top level
// and, once the entry is uncategorised, deleted; annotations are added on the entry and on a field
// (from the field card) and on the career section, one is completed, the list is filtered, one is
// deleted; a reload shows the same state, and the core holds it.
import type { Browser, BrowserContext, Locator, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

const STAMP = '2026-01-01T00:00:00.000Z';

interface PanelFolder {
  id: string;
  title: string;
  parentId: string | null;
  mainEntryId: string | null;
}

interface Panel {
  currentFolderId: string | null;
  currentPath: string | null;
  folders: PanelFolder[];
}

interface Annotation {
  targetType: string;
  fieldKey?: string;
  kind: string;
  content: string;
  status: string;
}

describe('entry editor panels', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let made = 0;

  const rpc = <T>(operation: string, args: object) => callRpc<T>(program, operation, args);

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    context = await signedInContext(browser, program);
    worldId = (await rpc<{ id: string }>('worldLibrary.createWorld', { input: { name: '雪国' } })).id;
  });

  /** A module of its own and a stored entry in it, so that a retried journey starts afresh. */
  async function freshEntry(colorTone = 'place'): Promise<{ moduleId: string; entryId: string }> {
    const moduleId = `module_realms_${++made}`;
    await rpc('moduleRepository.create', {
      module: {
        id: moduleId, worldId, name: `王国${made}`, description: '', colorTone, isSystem: false, sortOrder: 9000 + made,
        fields: [
          { id: 'field_origin', key: 'origin', label: '起源', type: 'text', required: false, order: 0 },
          { id: 'field_ruler', key: 'ruler', label: '统治者', type: 'text', required: false, order: 1 },
        ],
        createdAt: STAMP, updatedAt: STAMP,
      },
    });
    const entryId = await rpc<string>('ids.createId', { prefix: 'entry' });
    await rpc('entryEditor.saveEntry', {
      worldId, entryId, create: true, relationDrafts: [],
      draft: { worldId, moduleId, title: '霜堡', summary: '北方的要塞王国', notes: '', tags: [], fieldValues: { origin: '冰川' }, eraIds: [] },
    });
    return { moduleId, entryId };
  }

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  /** Answers prompts with the queued texts, in order, and accepts every confirmation. */
  function answerDialogs(page: Page): string[] {
    const answers: string[] = [];
    page.on('dialog', (dialog) => {
      if (dialog.type() === 'prompt') void dialog.accept(answers.shift() ?? '');
      else void dialog.accept();
    });
    return answers;
  }

  const row = (folders: Locator, title: string) => folders.locator(`li[data-folder-title="${title}"]`);

  it('files the entry, manages its folder and keeps the state over a reload', async () => {
    const { moduleId, entryId } = await freshEntry();
    const panel = () => rpc<Panel>('entryEditor.folderPanel', { worldId, moduleId, entryId });
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const answers = answerDialogs(page);
    await page.goto(`${program.origin}/world/${worldId}/entries/${entryId}`);
    const folders = page.locator('#entry-folders');
    const chip = folders.locator('.lk-folder-chip');
    await folders.getByText('当前分类还没有分类目录。可以先在上方创建顶层分类，再把当前设定放进去。').waitFor();
    expect(await chip.textContent()).toBe('当前：未归类');
    expect(await folders.getByRole('button', { name: '移出目录 / 设为未归类' }).isDisabled()).toBe(true);

    // A top-level folder, then one under it through the operation target.
    const name = folders.getByLabel('新分类名称');
    const create = folders.getByRole('button', { name: '新增分类' });
    expect(await create.isDisabled()).toBe(true);
    await name.fill('  诸王国 ');
    await create.click();
    await row(folders, '诸王国').waitFor();
    expect(await name.inputValue()).toBe('');
    await row(folders, '诸王国').getByRole('button', { name: '设为操作目标' }).click();
    await folders.getByText('新增分类 · 当前父级：诸王国').waitFor();
    await name.fill('北境');
    await create.click();
    await row(folders, '北境').waitFor();
    await folders.getByText('新增分类 · 当前父级：顶层分类').waitFor();

    // Filing, then filing again where it already is.
    await row(folders, '北境').locator('.lk-folder-file').click();
    await folders.getByText('已放入「诸王国 / 北境」分类，当前页面已更新。').waitFor();
    await expect.poll(() => chip.textContent()).toBe('当前：诸王国 / 北境');
    expect(await row(folders, '北境').getByText('当前', { exact: true }).count()).toBe(1);
    await row(folders, '北境').locator('.lk-folder-file').click();
    await folders.getByText('当前条目已经在「诸王国 / 北境」分类中。').waitFor();
    await page.getByText('分类没有变化').first().waitFor();

    answers.push('北境诸国');
    await row(folders, '北境').getByRole('button', { name: '重命名' }).click();
    await row(folders, '北境诸国').waitFor();
    await expect.poll(() => chip.textContent()).toBe('当前：诸王国 / 北境诸国');

    await row(folders, '北境诸国').getByRole('button', { name: '设为代表设定' }).click();
    await folders.getByText('已把当前条目设为这个分类的代表条目。').waitFor();
    await row(folders, '北境诸国').getByText('代表：霜堡').waitFor();
    expect(await row(folders, '北境诸国').getAttribute('data-main')).toBe('true');
    expect(await row(folders, '北境诸国').getByRole('button', { name: '设为代表设定' }).isDisabled()).toBe(true);
    // Cleared, the folder loses its mark but keeps the entry filed; then it is set again.
    await row(folders, '北境诸国').getByRole('button', { name: '取消代表设定' }).click();
    await folders.getByText('已取消这个分类的代表条目。').waitFor();
    await expect.poll(() => row(folders, '北境诸国').getAttribute('data-main')).toBe('false');
    expect(await chip.textContent()).toBe('当前：诸王国 / 北境诸国');
    await row(folders, '北境诸国').getByRole('button', { name: '设为代表设定' }).click();
    await row(folders, '北境诸国').getByText('代表：霜堡').waitFor();

    // Moving a folder under itself is refused before asking; to the top level it goes.
    await row(folders, '北境诸国').getByRole('button', { name: '设为操作目标' }).click();
    await row(folders, '诸王国').getByRole('button', { name: '移到目标下' }).click();
    await folders.getByText('不能移动到自身、子分类，或相同父级下。').waitFor();
    await folders.getByRole('button', { name: '改为顶层' }).click();
    await row(folders, '北境诸国').getByRole('button', { name: '提升顶层' }).click();
    await expect.poll(() => chip.textContent()).toBe('当前：北境诸国');
    const moved = await panel();
    expect(moved.folders.map((f) => [f.title, f.parentId === null])).toEqual([['诸王国', true], ['北境诸国', true]]);
    expect(moved.folders[1].mainEntryId).toBe(entryId);

    // A folder holding the entry is protected; once the entry is uncategorised it can go.
    await row(folders, '北境诸国').getByRole('button', { name: '删除' }).click();
    await folders.getByText('该分类下还有子分类或条目。请先移动/移出后再删除。').waitFor();
    await folders.getByRole('button', { name: '移出目录 / 设为未归类' }).click();
    await folders.getByText('已移出分类目录，当前页面已更新为未归类。').waitFor();
    await row(folders, '北境诸国').getByRole('button', { name: '删除' }).click();
    await expect.poll(() => row(folders, '北境诸国').count()).toBe(0);
    expect(await chip.textContent()).toBe('当前：未归类');
    expect(await folders.locator('.lk-collection-memberships').getByText(
      '当前设定还没有加入任何设定包。需要跨分类整理时，可以到“设定包”页面把它收纳到某个主题里。',
    ).count()).toBe(1);

    // A folder made elsewhere, and a collection holding the entry, show up through the change events.
    await rpc('entryEditor.createFolder', { worldId, moduleId, entryId, title: '远方' });
    await row(folders, '远方').waitFor();
    const pack = await rpc<{ id: string }>('treeNodeRepository.createWorldCollectionFolder', { worldId, title: '第一卷' });
    await rpc('treeNodeRepository.addEntryToWorldCollection', { worldId, folderId: pack.id, entryId, entryTitle: '霜堡' });
    await folders.locator('.lk-collection-memberships').getByText('第一卷', { exact: true }).waitFor();
    const far = (await panel()).folders.find((f) => f.title === '远方');
    await rpc('entryEditor.deleteFolder', { worldId, moduleId, entryId, folderId: far?.id });
    await expect.poll(() => row(folders, '远方').count()).toBe(0);

    await page.reload();
    await row(folders, '诸王国').waitFor();
    expect(await folders.locator('li[data-folder-title]').count()).toBe(1);
    expect(await chip.textContent()).toBe('当前：未归类');
    const stored = await panel();
    expect(stored).toMatchObject({ currentFolderId: null, currentPath: null });
    expect(stored.folders.map((f) => f.title)).toEqual(['诸王国']);
    expect(errors).toEqual([]);
    await page.close();
  });

  it('adds, completes, filters and deletes annotations, and keeps them over a reload', async () => {
    // A character module, whose editor has a career section with its own annotation button.
    const { entryId } = await freshEntry('character');
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (e) => errors.push(e.message));
    answerDialogs(page);
    await page.goto(`${program.origin}/world/${worldId}/entries/${entryId}`);
    const section = page.locator('#entry-annotations');
    const items = section.locator('.lk-annotation-item');
    await section.getByText('当前设定还没有未处理批注。需要查看已完成批注时，可以切换到“全部”。').waitFor();

    // On the whole entry, as something to confirm.
    await section.getByText('待确认', { exact: true }).click();
    await section.getByText('暂定、存疑或需要查证').waitFor();
    await section.getByLabel('批注内容').fill('  王位继承顺序待查 ');
    await section.getByRole('button', { name: '添加批注' }).click();
    await page.getByText('条目批注已保存。').waitFor();
    await expect.poll(() => items.count()).toBe(1);
    expect(await section.getByLabel('批注内容').inputValue()).toBe('');

    // On a field, from its card's button, which shows the field's count.
    const ruler = page.locator('[data-field-key="ruler"]');
    await ruler.getByRole('button', { name: '批注 0' }).click();
    await section.getByText('统治者', { exact: true }).waitFor();
    await section.getByLabel('批注内容').fill('统治者的名字要和族谱一致');
    await section.getByRole('button', { name: '添加批注' }).click();
    await page.getByText('字段批注已保存。').waitFor();
    await ruler.getByRole('button', { name: '批注 1' }).waitFor();
    expect(await page.locator('[data-field-key="origin"]').getByRole('button', { name: '批注 0' }).count()).toBe(1);
    await expect.poll(() => items.locator('.lk-annotation-position').allTextContents()).toEqual([
      '填写项批注 · 统治者', '条目批注',
    ]);

    // On the career section, from its own button.
    const career = page.locator('#entry-relations .lk-career-annotate');
    await career.getByText('批注 0', { exact: true }).waitFor();
    await career.click();
    expect(await section.getByRole('radio', { name: '职业与身份' }).isChecked()).toBe(true);
    await section.getByLabel('批注内容').fill('效忠对象待定');
    await section.getByRole('button', { name: '添加批注' }).click();
    await page.getByText('职业与身份批注已保存。').waitFor();
    await career.getByText('批注 1', { exact: true }).waitFor();

    // Completing the entry annotation leaves the other two among the open ones.
    await items.filter({ hasText: '王位继承顺序待查' }).getByRole('button', { name: '完成' }).click();
    await page.getByText('这条批注会收进已完成。').waitFor();
    await expect.poll(() => items.locator('.lk-annotation-content').allTextContents()).toEqual([
      '效忠对象待定', '统治者的名字要和族谱一致',
    ]);
    await section.getByText('未处理 2', { exact: true }).waitFor();
    await section.getByText('已完成 1', { exact: true }).waitFor();
    await section.getByText('全部', { exact: true }).click();
    await expect.poll(() => items.count()).toBe(3);
    expect(await items.filter({ hasText: '王位继承顺序待查' }).getByText('已完成', { exact: true }).count()).toBe(1);

    await items.filter({ hasText: '统治者的名字要和族谱一致' }).getByRole('button', { name: '删除' }).click();
    await page.getByText('这条本地批注已移除。').waitFor();
    await expect.poll(() => items.count()).toBe(2);
    await section.getByText('未处理 1', { exact: true }).waitFor();
    await ruler.getByRole('button', { name: '批注 0' }).waitFor();

    // One added elsewhere shows up through the change events, and goes the same way.
    const outside = await rpc<{ id: string }>('annotationRepository.create', {
      worldId, targetType: 'entry', targetId: entryId, kind: 'idea', content: '另一处写下的灵感',
    });
    await items.filter({ hasText: '另一处写下的灵感' }).waitFor();
    await rpc('annotationRepository.delete', { id: outside.id });
    await expect.poll(() => items.filter({ hasText: '另一处写下的灵感' }).count()).toBe(0);

    await page.reload();
    await expect.poll(() => items.locator('.lk-annotation-content').allTextContents()).toEqual(['效忠对象待定']);
    await section.getByText('已完成 1', { exact: true }).waitFor();
    await section.getByText('全部', { exact: true }).click();
    await expect.poll(() => items.locator('.lk-annotation-content').allTextContents()).toEqual(['效忠对象待定', '王位继承顺序待查']);
    expect(await items.last().getByText('待确认', { exact: true }).count()).toBe(1);
    const stored = await rpc<Annotation[]>('annotationRepository.listByEntry', { worldId, entryId });
    expect(stored.map((a) => [a.targetType, a.kind, a.content, a.status])).toEqual([
      // The kind chosen for the first annotation stays chosen for the next ones.
      ['career', 'confirm', '效忠对象待定', 'open'],
      ['entry', 'confirm', '王位继承顺序待查', 'resolved'],
    ]);
    expect(stored.every((a) => a.fieldKey === undefined)).toBe(true);
    expect(errors).toEqual([]);
    await page.close();
  });
});
