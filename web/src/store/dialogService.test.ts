import { afterEach, describe, expect, it, vi } from 'vitest';
import { DialogService } from './dialogService';

describe('DialogService', () => {
  afterEach(() => vi.restoreAllMocks());

  it.each([
    { name: 'a string', message: '确定删除？' as const },
    { name: 'an object with a message', message: { message: '确定删除？' } },
  ])('asks with $name and returns the choice', ({ message }) => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    expect(DialogService.confirm(message)).toBe(true);
    expect(confirm).toHaveBeenCalledWith('确定删除？');
    confirm.mockReturnValue(false);
    expect(DialogService.confirm(message)).toBe(false);
  });

  it('prompts with a default value and reports a cancel as null', () => {
    const prompt = vi.spyOn(window, 'prompt').mockReturnValueOnce('新名字').mockReturnValueOnce(null);
    expect(DialogService.prompt('名称', '旧名字')).toBe('新名字');
    expect(prompt).toHaveBeenLastCalledWith('名称', '旧名字');
    expect(DialogService.prompt({ message: '名称' })).toBeNull();
    expect(prompt).toHaveBeenLastCalledWith('名称', '');
  });

  it('shows a notice', () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    DialogService.alert({ message: '已保存' });
    expect(alert).toHaveBeenCalledWith('已保存');
  });
});
