// The calendar page of a new world in the browser: the default calendar on first open, a renamed month
// saved and kept over a reload, a regime that fails its checks refused with the check's message, a
// holiday happening once in a given year, and a reform that retires the old regime and records itself.
import type { Browser, BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchBrowser, signedInContext } from './support/browser';
import { callRpc, startProgram, type RunningProgram } from './support/program';

interface Regime {
  id: string;
  name: string;
  status: string;
  effectiveFromDay: string;
  effectiveToDay?: string;
  reformYear: number;
  reformEventId?: string;
  months: { order: number; name: string; days: number }[];
  weekdays: { name: string }[];
  leapRule: { type: string };
}

interface Holiday {
  name: string;
  monthOrder: number;
  day: number;
  durationDays: number;
  recurrence: string;
  year?: number;
  showInTimeline: boolean;
}

describe('calendar page', () => {
  let program: RunningProgram;
  let browser: Browser;
  let context: BrowserContext;
  let worldId: string;
  let page: Page;

  const regimes = () => callRpc<Regime[]>(program, 'calendarRepository.listRegimesByWorld', { worldId });
  const status = () => page.locator('.lk-calendar-status');
  const card = (key: string) => page.locator(`.lk-calendar-card[data-card="${key}"]`);
  const month = (order: number) => page.locator(`.lk-calendar-month[data-order="${order}"]`);
  const stage = (name: string) => page.locator('.lk-calendar-stage', { has: page.getByText(name, { exact: true }) });

  async function open() {
    await page.goto(`${program.origin}/world/${worldId}/calendar`);
    await status().getByText('已读取默认历法。').waitFor();
    await card('current').waitFor();
  }

  beforeAll(async () => {
    program = await startProgram();
    browser = await launchBrowser();
    worldId = (await callRpc<{ id: string }>(program, 'worldLibrary.createWorld', { input: { name: '潮汐群岛' } })).id;
    context = await signedInContext(browser, program);
    page = await context.newPage();
  });

  afterAll(async () => {
    await browser?.close();
    await program?.stop();
  });

  it('opens the default calendar of a new world: 12 months of 30 days, a week of 晨日 … 星日', async () => {
    await open();
    await expect.poll(() => page.locator('.lk-calendar-month').count()).toBe(12);
    for (const order of [1, 12]) {
      expect(await month(order).getByLabel(`第 ${order} 个月份的名称`).inputValue()).toBe(`第${order}月`);
      expect(await month(order).getByLabel(`第 ${order} 个月份的天数`).inputValue()).toBe('30');
    }
    await page.getByText('星期：晨日、火日、水日、木日、金日、土日、星日').waitFor();
    await card('current').getByText('《默认制度》把一年分为 12 个月，共 360 天，每 7 天为一周。').waitFor();
    await card('preview').getByText('参考时间 0 会显示为：0年 第1月1日').waitFor();
    await stage('默认制度').getByText('生效中').waitFor();
    expect(await page.locator('.lk-calendar-status .ant-tag').textContent()).toBe('草稿');

    const stored = await regimes();
    expect(stored.map((r) => [r.name, r.status, r.effectiveFromDay, r.leapRule.type])).toEqual([['默认制度', 'active', '0', 'none']]);
    expect(stored[0].weekdays.map((w) => w.name)).toEqual(['晨日', '火日', '水日', '木日', '金日', '土日', '星日']);
  });

  it('saves a renamed month with 保存规则 and keeps it over a reload', async () => {
    await month(1).getByLabel('第 1 个月份的名称').fill('霜月');
    await card('reform').getByText('当前从“霜月”开始，到“第12月”结束。').waitFor();
    await card('preview').getByText('参考时间 0 会显示为：0年 霜月1日').waitFor();
    await page.getByRole('button', { name: '保存规则' }).click();
    await status().getByText('历法规则已保存到本地。').waitFor();
    expect(await page.locator('.lk-calendar-status .ant-tag').textContent()).toBe('已保存');

    // An edit after the save makes the page a draft again.
    await page.getByLabel('闰日名称').fill('补日');
    await status().getByText('有未保存修改。').waitFor();

    await page.reload();
    await status().getByText('已读取默认历法。').waitFor();
    await expect.poll(() => month(1).getByLabel('第 1 个月份的名称').inputValue()).toBe('霜月');
    expect(await page.getByLabel('闰日名称').inputValue()).toBe('闰日');
    expect((await regimes())[0].months.map((m) => m.name).slice(0, 2)).toEqual(['霜月', '第2月']);
  });

  it('refuses to save a regime with a month of no days, with the check message, and stores nothing', async () => {
    await month(2).getByLabel('第 2 个月份的天数').fill('');
    const message = '月份名称不能为空，且月份天数必须大于 0。';
    await card('check').getByText(message).waitFor();
    expect(await card('check').getAttribute('data-tone')).toBe('danger');

    await page.getByRole('button', { name: '保存规则' }).click();
    await status().getByText(message).waitFor();
    expect(await page.locator('.lk-calendar-status').getAttribute('data-state')).toBe('error');
    expect(await page.locator('.lk-calendar-status .ant-tag').textContent()).toBe('有错误');
    expect((await regimes())[0].months[1].days).toBe(30);

    await month(2).getByLabel('第 2 个月份的天数').fill('30');
    await card('check').getByText('当前规则完整，可以用于条目日期、时间线和后续改制。').waitFor();
  });

  it('adds a holiday that happens once in a given year and saves the whole set', async () => {
    await page.getByText('暂无节日。可以先添加一个固定月份和日期的节日，再勾选“显示到时间线”。').waitFor();
    await page.getByRole('button', { name: '添加节日' }).click();
    const holiday = page.locator('.lk-holiday-card');
    const name = holiday.getByLabel('名称');
    await expect.poll(() => name.evaluate((el) => el === document.activeElement)).toBe(true);
    expect(await name.inputValue()).toBe('新节日1');
    await name.fill('丰收节');

    await holiday.getByLabel('月份').click();
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option', { hasText: '3 · 第3月' }).click();
    await holiday.getByLabel('日期').fill('31');
    await holiday.getByLabel('持续天数').fill('3');
    await holiday.getByLabel('重复方式').click();
    await page.locator('.ant-select-dropdown:visible .ant-select-item-option', { hasText: '只发生一次' }).click();
    await holiday.getByLabel('发生年份').fill('5');
    await card('holidays').getByText('当前已维护 1 个节日 / 纪念日。').waitFor();

    // A day past the month's end is refused with the holiday's own message, and nothing is stored.
    await page.getByRole('button', { name: '保存节日' }).click();
    await status().getByText('「丰收节」日期超过“第3月”的天数').waitFor();
    expect(await callRpc<Holiday[]>(program, 'calendarRepository.listHolidaysByWorld', { worldId })).toEqual([]);

    await holiday.getByLabel('日期').fill('15');
    await page.getByRole('button', { name: '保存节日' }).click();
    await status().getByText('节日与纪念日已保存，可在时间线中显示。').waitFor();
    const stored = await callRpc<Holiday[]>(program, 'calendarRepository.listHolidaysByWorld', { worldId });
    expect(stored.map((h) => [h.name, h.monthOrder, h.day, h.durationDays, h.recurrence, h.year, h.showInTimeline])).toEqual([
      ['丰收节', 3, 15, 3, 'once', 5, true],
    ]);

    await page.reload();
    await status().getByText('已读取默认历法。').waitFor();
    await expect.poll(() => page.locator('.lk-holiday-card').getByLabel('名称').inputValue()).toBe('丰收节');
    expect(await page.locator('.lk-holiday-card').getByLabel('发生年份').inputValue()).toBe('5');
  });

  it('makes a reform at a day: the old regime retired the day before, the new one in force, the reform recorded', async () => {
    await page.getByLabel('制度名称').fill('新历');
    await page.getByLabel('生效年份').fill('10');
    await page.getByLabel('生效日（内部日序号）').fill('3600');
    await page.getByRole('button', { name: '创建历法改制' }).click();
    await status().getByText('已创建新制度、废止旧制度，并生成一条“历法改制”时间线事件。').waitFor();

    await stage('默认制度').getByText('已废止').waitFor();
    await stage('默认制度').getByText('内部日序号 0 至 3599').waitFor();
    await stage('新历').getByText('生效中').waitFor();
    await stage('新历').getByText('内部日序号 3600 起').waitFor();

    const stored = await regimes();
    expect(stored.map((r) => [r.name, r.status, r.effectiveFromDay, r.effectiveToDay ?? null, r.reformYear])).toEqual([
      ['默认制度', 'retired', '0', '3599', 0],
      ['新历', 'active', '3600', null, 10],
    ]);
    const entries = await callRpc<{ id: string; title: string; summary: string }[]>(program, 'entryRepository.listByWorld', { worldId });
    const reform = entries.find((e) => e.id === stored[1].reformEventId);
    expect(reform?.title).toBe('新历启用');
    expect(reform?.summary).toBe('10年 霜月1日，默认历法由“默认制度”改制为“新历”。');

    // Until the page is loaded again the new regime may still be adjusted and saved.
    await month(2).getByLabel('第 2 个月份的名称').fill('新二月');
    await page.getByRole('button', { name: '保存规则' }).click();
    await status().getByText('历法规则已保存到本地。').waitFor();
    expect((await regimes())[1].months[1].name).toBe('新二月');

    // Reloaded, the reform's own dated record refers to the new regime: the editor says so and the
    // save is refused.
    await page.reload();
    await status().getByText('已读取默认历法。').waitFor();
    expect(await page.getByLabel('制度名称').inputValue()).toBe('新历');
    await page.getByText('当前制度已有 1 条时间记录引用。保存结构性修改会被拦截，请使用“创建历法改制”。').waitFor();
    await month(2).getByLabel('第 2 个月份的名称').fill('又一月');
    await page.getByRole('button', { name: '保存规则' }).click();
    await status().getByText(/当前制度已有 1 条时间记录引用/).waitFor();
    expect((await regimes())[1].months[1].name).toBe('新二月');
    await stage('新历').getByRole('link', { name: '查看改制记录' }).waitFor();
  });

  it('reads in English, the messages the core words with values included', async () => {
    await page.evaluate(() => localStorage.setItem('lorekeep-language', 'en-US'));
    await page.reload();
    await status().getByText('Default calendar loaded.').waitFor();
    await card('current').getByText('“新历” divides the year into 12 months, 360 days in all, with a 7-day week.').waitFor();
    await card('current').getByText('These rules apply from year 10.').waitFor();
    await stage('默认制度').getByText('Retired').waitFor();
    await stage('默认制度').getByText('Days 0 to 3599').waitFor();
    await page.getByText('1 time record refers to the current regime. Structural changes would be refused on save; use “Create Calendar Reform”.').waitFor();
    await page.getByRole('button', { name: 'Create Calendar Reform' }).waitFor();
    expect(await page.locator('.lk-holiday-card').getByLabel('Recurrence').count()).toBe(1);
    await page.evaluate(() => localStorage.removeItem('lorekeep-language'));
  });
});
