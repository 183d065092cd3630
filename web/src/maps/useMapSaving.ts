// The saving side of an open map, shared by the manager and the editor: the save state and its
// status text, writes that touch the map, the viewport written 300 ms after the last change (and
// cancelled by a manual save, a delete or a switch of map), and the manual "保存当前地图".
import { App } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { worldMaps } from '../api';
import type { WorldMapRecord } from '../store/records';
import { failureText } from './mapExports';
import { activeMapKey } from './mapVocabulary';
import { saveStatusText, type SaveState } from './saveState';

export type Viewport = { zoom: number; panX: number; panY: number; center: { x: number; y: number } };

export function useMapSaving(worldId: string, map: WorldMapRecord | null | undefined, setError: (text: string) => void) {
  const { notification } = App.useApp();
  const [state, setState] = useState<SaveState>('idle');
  const [savedAt, setSavedAt] = useState<string | undefined>(undefined);
  const [feedback, setFeedback] = useState('');
  const viewTimer = useRef<number | undefined>(undefined);
  const feedbackTimer = useRef<number | undefined>(undefined);
  const mapId = map?.id;

  const cancelViewWrite = useCallback(() => window.clearTimeout(viewTimer.current), []);
  // A pending view write belongs to the map it was made for: switching or leaving cancels it.
  useEffect(() => {
    setState('idle');
    setSavedAt(map?.updatedAt);
    return cancelViewWrite;
  }, [mapId, cancelViewWrite]);
  useEffect(() => () => window.clearTimeout(feedbackTimer.current), []);

  const showFeedback = (text: string) => {
    setFeedback(text);
    window.clearTimeout(feedbackTimer.current);
    feedbackTimer.current = window.setTimeout(() => setFeedback(''), 3000);
  };

  /** Runs a write; the page's error line gets its message and the state "error" on failure. */
  const run = useCallback(
    async <T,>(action: () => Promise<T>): Promise<T | undefined> => {
      setError('');
      setState('saving');
      try {
        const out = await action();
        setState('saved');
        setSavedAt(new Date().toISOString());
        return out;
      } catch (e) {
        setError(failureText(e));
        setState('error');
        return undefined;
      }
    },
    [setError],
  );

  const scheduleViewWrite = useCallback(
    (viewport: Viewport) => {
      if (!mapId) return;
      window.clearTimeout(viewTimer.current);
      viewTimer.current = window.setTimeout(() => {
        worldMaps.updateViewport({ worldId, mapId, viewport }).then(
          (m) => {
            setState('saved');
            setSavedAt(m.updatedAt);
          },
          (e: unknown) => {
            // A map deleted meanwhile is not brought back; its late view write is simply dropped.
            if ((e as { code?: string }).code === 'MAP_NOT_FOUND') return;
            setError(failureText(e));
            setState('error');
          },
        );
      }, 300);
    },
    [worldId, mapId, setError],
  );

  const saveNow = async (viewport: Viewport | undefined) => {
    if (!map) {
      showFeedback('当前没有可保存的地图');
      notification.warning({ title: '没有可保存的地图', description: '请先新建或选择一张地图。', placement: 'bottomRight' });
      return false;
    }
    setFeedback('正在保存当前地图...');
    cancelViewWrite();
    setError('');
    setState('saving');
    try {
      const saved = await worldMaps.updateViewport({ worldId, mapId: map.id, viewport: viewport ?? map.viewport ?? {} });
      await worldMaps.rememberActiveMap({ worldId, mapId: map.id });
      localStorage.setItem(activeMapKey(worldId), map.id);
      setState('saved');
      setSavedAt(saved.updatedAt);
      showFeedback(`已保存「${map.name}」，返回本页会自动回显`);
      notification.success({ title: '已保存当前地图', description: '下次回到世界地图时，会优先打开这张地图。', placement: 'bottomRight' });
      return true;
    } catch (e) {
      setFeedback('');
      setState('error');
      setError(failureText(e));
      notification.error({ title: '保存失败', description: failureText(e), placement: 'bottomRight' });
      return false;
    }
  };

  return {
    state,
    statusText: saveStatusText(state, feedback, Boolean(map), savedAt),
    run,
    scheduleViewWrite,
    cancelViewWrite,
    saveNow,
  };
}
