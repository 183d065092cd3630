// What an era chip shows: its colour (the default when it has none) and its span from the stored
// display texts of its start and end ("?" and "至今 / 未定" stand in for a missing end).

export const DEFAULT_ERA_COLOR = '#9a8f7a';

interface EraLike {
  color?: unknown;
  startDate?: unknown;
  endDate?: unknown;
}

const snapshotOf = (date: unknown): string => {
  const text = typeof date === 'object' && date !== null ? (date as { displaySnapshot?: unknown }).displaySnapshot : undefined;
  return typeof text === 'string' ? text.trim() : '';
};

export function eraColor(era: EraLike): string {
  return typeof era.color === 'string' && era.color.trim() !== '' ? era.color.trim() : DEFAULT_ERA_COLOR;
}

export function eraSpan(era: EraLike): string {
  return `${snapshotOf(era.startDate) || '?'} — ${snapshotOf(era.endDate) || '至今 / 未定'}`;
}
