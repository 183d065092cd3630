// The map page's save state and the status text it shows.
export type SaveState = 'idle' | 'saving' | 'saved' | 'error';

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** "保存中...", "保存失败，请重试", a manual-save feedback, "未创建地图", "已保存 · HH:mm" or "已保存". */
export function saveStatusText(state: SaveState, feedback: string, hasMap: boolean, savedAt: string | undefined): string {
  if (state === 'saving') return '保存中...';
  if (state === 'error') return '保存失败，请重试';
  if (feedback) return feedback;
  if (!hasMap) return '未创建地图';
  if (!savedAt) return '已保存';
  const at = new Date(savedAt);
  return Number.isNaN(at.getTime()) ? '已保存 · 刚刚' : `已保存 · ${twoDigits(at.getHours())}:${twoDigits(at.getMinutes())}`;
}
