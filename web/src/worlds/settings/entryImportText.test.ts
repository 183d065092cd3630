import { describe, expect, it } from 'vitest';
import { RpcError } from '../../api/transport';
import { dictionary } from '../../shell/language/dictionary';
import { phraseRules } from '../../shell/language/phraseRules';
import { translateText } from '../../shell/language/translate';
import { importDone, previewFailure, stagePercent, stageText } from './entryImportText';

describe('entry import texts', () => {
  it('turns each refusal of the core into its notice', () => {
    const cases: [string, unknown, string, string][] = [
      ['not JSON', new RpcError('ENTRY_FILE_UNREADABLE', '', 400), '条目文件读取失败', '请确认上传的是 JSON 格式的条目文件。'],
      ['too large in the page', new RpcError('ENTRY_FILE_TOO_LARGE', '', 413), '条目文件读取失败', '文件超过 64 MB，请拆分后分批导入。'],
      ['too large at the server', new RpcError('PAYLOAD_TOO_LARGE', '', 413), '条目文件读取失败', '文件超过 64 MB，请拆分后分批导入。'],
      ['nothing recognised', new RpcError('ENTRY_IMPORT_EMPTY', '', 400), '没有识别到条目', '请检查文件是否包含 title / name 和可导入内容。'],
      ['a module gone', new RpcError('MODULE_NOT_FOUND', '', 404), '条目导入失败', '请检查文件结构或稍后重试。'],
      ['no connection', new Error('offline'), '条目导入失败', '请检查文件结构或稍后重试。'],
    ];
    for (const [name, error, title, description] of cases) {
      expect({ name, ...previewFailure(error) }).toMatchObject({ name, title, description });
    }
  });

  it('says how far a step is, as a whole sentence the translator knows', () => {
    const cases: [Parameters<typeof stageText>[0], string, number | undefined, string][] = [
      [{ kind: 'uploading', progress: { loaded: 3 * 1024 * 1024, total: 12 * 1024 * 1024 } }, '正在上传条目文件：3.0 MB', 25, 'Uploading the entry file: 3.0 MB'],
      [{ kind: 'uploading' }, '正在上传条目文件：0.0 MB', undefined, 'Uploading the entry file: 0.0 MB'],
      [{ kind: 'previewing' }, '正在生成导入预览…', undefined, 'Preparing the import preview…'],
      [{ kind: 'importing', progress: { done: 5000, total: 20000 } }, '正在导入条目：5000 / 20000', 25, 'Importing entries: 5000 / 20000'],
      [{ kind: 'importing' }, '正在导入条目…', undefined, 'Importing entries…'],
    ];
    for (const [stage, zh, percent, en] of cases) {
      expect(stageText(stage)).toBe(zh);
      expect(stagePercent(stage)).toBe(percent);
      expect(translateText(zh, 'en-US', dictionary, phraseRules)).toBe(en);
    }
    const done = importDone(1, '编年事件');
    expect(done.description).toBe('已导入 1 条到「编年事件」，不会覆盖已有条目。');
    expect(translateText(done.description, 'en-US', dictionary, phraseRules)).toBe('Imported 1 entry into “编年事件”; existing entries were not overwritten.');
    expect(translateText('有 5 个填写项名称无法匹配，会跳过：a、b、c、d等', 'en-US', dictionary, phraseRules)).toBe(
      '5 keys match no field and will be skipped: a、b、c、d等',
    );
  });
});
