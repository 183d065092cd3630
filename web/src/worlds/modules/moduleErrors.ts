// How the module pages present the core's error codes: a heading per code; rule errors keep the
// core's own sentence as the detail.
import { RpcError } from '../../api';

const TITLES: Record<string, string> = {
  MODULE_NOT_FOUND: '没有找到这个分类',
  MODULE_SCHEMA_LOAD_FAILED: '分类结构读取失败，请稍后重试。',
  MODULE_SCHEMA_SAVE_FAILED: '保存失败，草稿仍保留在本机，可以稍后再试。',
  MODULE_SCHEMA_DELETE_FAILED: '删除分类失败，请稍后重试。',
  MODULE_HAS_ENTRIES: '这个分类下还有条目，暂不能删除。',
  SYSTEM_MODULE_DELETE_FORBIDDEN: '系统默认分类不能删除。',
  FIELD_KEY_DUPLICATE: '内部标识重复，暂不能保存',
  FIELD_KEY_LOCKED: '内部标识暂不能修改',
  MODULE_NAME_REQUIRED: '还不能保存',
  WORLD_NOT_FOUND: '没有找到这个世界',
};

/** Codes whose message is a sentence of the core worth showing beside the heading. */
const WITH_DETAIL = new Set(['FIELD_KEY_DUPLICATE', 'FIELD_KEY_LOCKED', 'MODULE_NAME_REQUIRED']);

const DETAILS: Record<string, string> = {
  MODULE_HAS_ENTRIES: '请先把这些条目移到其他分类或删除，再删除分类。',
  SYSTEM_MODULE_DELETE_FORBIDDEN: '世界自带的分类可以改名和调整填写项，但不能删除。',
};

export interface ErrorText {
  title: string;
  detail?: string;
}

export function moduleErrorText(code: string, message?: string): ErrorText {
  const title = TITLES[code] ?? '操作失败，请稍后重试。';
  if (WITH_DETAIL.has(code)) return { title, detail: message };
  return { title, detail: DETAILS[code] };
}

export function errorTextOf(error: unknown): ErrorText {
  if (error instanceof RpcError) return moduleErrorText(error.code, error.message);
  return { title: '操作失败，请稍后重试。' };
}
