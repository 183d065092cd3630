// The English dictionary: interface texts, long texts and guide texts, later parts overriding earlier.
import { calendarTexts } from './calendarTexts';
import { consistencyTexts } from './consistencyTexts';
import { entryFieldTexts } from './entryFieldTexts';
import { entryListTexts } from './entryListTexts';
import { entryPanelTexts } from './entryPanelTexts';
import { entryTexts } from './entryTexts';
import { exchangeTexts } from './exchangeTexts';
import { graphTexts } from './graphTexts';
import { guideTexts } from './guideTexts';
import { interfaceTexts } from './interfaceTexts';
import { longTexts } from './longTexts';
import { mapTexts } from './mapTexts';
import { moduleTexts } from './moduleTexts';
import { outcomesTexts } from './outcomesTexts';
import { relationTexts } from './relationTexts';
import { settingsTexts } from './settingsTexts';
import { shellTexts } from './shellTexts';
import { statisticsTexts } from './statisticsTexts';
import { tagCollectionTexts } from './tagCollectionTexts';
import { timelineTexts } from './timelineTexts';

function merge(...parts: Record<string, string>[]): ReadonlyMap<string, string> {
  const map = new Map<string, string>();
  for (const part of parts) {
    for (const [zh, en] of Object.entries(part)) map.set(zh.trim(), en);
  }
  return map;
}

export const dictionary: ReadonlyMap<string, string> = merge(consistencyTexts, timelineTexts, entryListTexts, interfaceTexts, relationTexts, shellTexts, moduleTexts, entryTexts, entryFieldTexts, entryPanelTexts, calendarTexts, statisticsTexts, tagCollectionTexts, graphTexts, mapTexts, exchangeTexts, settingsTexts, outcomesTexts, longTexts, guideTexts);
