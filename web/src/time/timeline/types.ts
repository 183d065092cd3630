// The shapes of the timeline's view as the core computes it, the state the page sends, and its actions.
export interface TimelinePreferences {
  viewMode: 'river' | 'compare' | 'chronicle' | 'cards';
  direction: 'asc' | 'desc';
  laneMode: 'auto' | 'module' | 'timeType';
  compareMode: 'module' | 'tone' | 'relatedEntry' | 'era';
  importanceFilter: 'all' | 'none' | 'primary' | 'secondary' | 'tertiary';
  highlightOnly: boolean;
  moduleDisplayMode: 'auto' | 'manual';
  selectedModuleIds: string[];
  displayCount: 'auto' | '1' | '2' | '3' | '4';
  showHolidays: boolean;
  showEraBands: boolean;
}

export interface TimelineStateInput extends TimelinePreferences {
  search: string;
  eraFilter: string;
  selectedId: string;
  clusterId: string;
  zoom: number;
  centre: number | null;
  listOffset: number;
  listLimit: number;
}

export type TimelineAction =
  | { type: 'zoomIn' | 'zoomOut' | 'fit' | 'stepBack' | 'stepForward' | 'focusKey' | 'focusEra' }
  | { type: 'slider'; value: number }
  | { type: 'wheel'; deltaX: number; deltaY: number; ctrl: boolean; shift: boolean; ratio: number; repeat?: number }
  | { type: 'dragEnd'; offset: number; width: number }
  | { type: 'minimap'; ratio: number }
  | { type: 'chooseItem'; id: string }
  | { type: 'chooseCluster'; id: string; firstId: string; year: number }
  | { type: 'chooseBand'; id: string };

export interface TimelineNotice {
  type: 'info' | 'warning';
  title: string;
  text: string;
}

export interface TimelineCard {
  id: string;
  kind: 'entry' | 'holiday';
  entryId: string | null;
  title: string;
  summary: string;
  moduleName: string;
  moduleTone: string;
  fieldLabel: string;
  rangeLabel: string;
  yearLabel: string;
  confidenceLabel: string;
  importance: string;
  importanceLabel: string;
  highlighted: boolean;
  isRange: boolean;
  dated: boolean;
}

export interface TimelineBar {
  id: string;
  left: number;
  width: number;
  point: boolean;
  compact: boolean;
  tiny: boolean;
  active: boolean;
  primary: boolean;
  tertiary: boolean;
  highlighted: boolean;
  holiday: boolean;
  tone: string;
  title: string;
  text: string;
}

export interface TimelineCluster {
  id: string;
  lane: number;
  left: number;
  width: number;
  label: string;
  count: number;
  year: number;
  firstId: string;
  active: boolean;
}

export interface TimelineDrawer extends TimelineCard {
  badge: string;
  neighbours: {
    previous: TimelineCard | null;
    next: TimelineCard | null;
    sameYear: TimelineCard[];
    overlapping: TimelineCard[];
  };
}

export interface TimelineChapter {
  id: string;
  title: string;
  subtitle: string;
  description: string;
  color: string | null;
  count: number;
  items: TimelineCard[];
}

export interface CompareLine {
  id: string;
  label: string;
  subtitle: string;
  color: string | null;
  count: number;
  primary: number;
  highlighted: number;
  ranges: number;
  items: TimelineCard[];
}

export interface TimelineView {
  state: TimelineStateInput;
  emptyPanel: { title: string; text: string } | null;
  baseRange: { min: number; max: number };
  visibleRange: { min: number; max: number; label: string };
  zoom: number;
  zoomLabel: string;
  slider: number;
  canStep: boolean;
  heading: string;
  declutterLine: string;
  laneHeight: number | null;
  laneCount: number;
  hiddenBars: number;
  lanes: { lane: number; bars: TimelineBar[] }[];
  clusters: TimelineCluster[];
  ticks: { position: number; label: string; level: string }[];
  eraBands: { id: string; name: string; color: string; left: number; width: number; rangeLabel: string; active: boolean }[];
  minimap: { left: number; width: number; movable: boolean };
  density: { left: number; width: number; count: number; intensity: number; label: string }[];
  macro: { figures: { label: string; value: number; hint: string }[]; keyItems: TimelineCard[] };
  list: { total: number; offset: number; items: TimelineCard[] };
  undatedCount: number;
  selected: TimelineDrawer | null;
  modules: { id: string; name: string; count: number; selected: boolean }[];
  moduleLabel: string;
  eras: import('../../store/records').Era[];
  canExportChronicle: boolean;
  clusterPanel: { id: string; label: string; items: TimelineCard[] } | null;
  chronicle?: { summary: string; chapterCount: number; chapters: TimelineChapter[] };
  compare?: { summary: string; empty: string | null; lines: CompareLine[] };
}

export interface TimelineAnswer {
  view: TimelineView;
  notice: TimelineNotice | null;
}

export interface EraFormDate {
  year: number | null;
  month: number | null;
  day: number | null;
}

export interface EraForm {
  id?: string;
  name: string;
  description: string;
  start: EraFormDate;
  end: EraFormDate;
  color: string;
}
