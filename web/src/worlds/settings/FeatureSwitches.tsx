// The feature switches in their catalogue groups. Switching law off asks first when its module holds
// entries; the core writes every switch and makes the law module when law goes on. The page keeps its
// scroll position while the world is reloaded and marks the switch being saved.
import { Card, Switch, Tag, notification } from 'antd';
import { useRef, useState } from 'react';
import { worldSettings } from '../../api';
import { DialogService } from '../../store/dialogService';
import { workspaceStore } from '../WorkspaceStore';
import type { SettingsFeature, SettingsFeatureGroup } from './types';

const LAW_CONFIRM = '律法与制度里已经有内容。关闭后不会删除这些内容，只会在常用入口和筛选项里先隐藏。确认隐藏吗？';

interface Props {
  worldId: string;
  groups: SettingsFeatureGroup[];
  onChanged: () => Promise<void>;
}

/** The nearest scrolled ancestor, else the document's scroller. */
function scrollerOf(element: HTMLElement | null): HTMLElement {
  for (let el = element?.parentElement; el; el = el.parentElement) {
    const overflow = getComputedStyle(el).overflowY;
    if ((overflow === 'auto' || overflow === 'scroll') && el.scrollHeight > el.clientHeight) return el;
  }
  return (document.scrollingElement as HTMLElement | null) ?? document.documentElement;
}

export function FeatureSwitches({ worldId, groups, onChanged }: Props) {
  const [saving, setSaving] = useState<string>();
  const root = useRef<HTMLDivElement>(null);

  const toggle = async (feature: SettingsFeature, enabled: boolean) => {
    if (saving) return;
    const scroller = scrollerOf(root.current);
    const top = scroller.scrollTop;
    setSaving(feature.key);
    try {
      if (feature.key === 'law' && !enabled && (await worldSettings.lawModuleHasEntries({ worldId }))) {
        if (!DialogService.confirm(LAW_CONFIRM)) return;
      }
      const out = await worldSettings.setFeature({ worldId, key: feature.key, enabled });
      if (!out.changed) return;
      void workspaceStore.updateWorldSnapshot({ featureSettings: out.world.featureSettings, updatedAt: out.world.updatedAt });
      if (out.createdModule) void workspaceStore.upsertModuleSnapshot(out.createdModule);
      await onChanged();
      if (enabled) {
        notification.success({ title: '已打开功能', description: `常用入口会显示「${feature.label}」。` });
      } else {
        notification.info({ title: '已隐藏功能', description: `「${feature.label}」的数据还在，只是在常用入口和筛选项里暂时隐藏。` });
      }
    } catch (error) {
      // A failed switch only ends its busy state.
      console.error('[WorldSettings] feature switch failed:', error);
    } finally {
      setSaving(undefined);
      requestAnimationFrame(() => {
        scroller.scrollTop = top;
      });
    }
  };

  return (
    <div ref={root}>
      <Card className="lk-settings-card" title="功能开关">
        <p className="lk-settings-hint">隐藏的功能不会删除数据，只是不在常用入口和筛选项里出现。</p>
        {groups.map((group) => (
          <section key={group.group} className="lk-settings-feature-group">
            <h3>{group.label}</h3>
            <div className="lk-settings-feature-grid">
              {group.features.map((f) => (
                <div key={f.key} className="lk-settings-feature" data-testid={`feature-${f.key}`}>
                  <div className="lk-settings-feature-head">
                    <strong>{f.label}</strong>
                    {saving === f.key && <Tag color="processing">保存中…</Tag>}
                    <Switch
                      checked={f.enabled}
                      loading={saving === f.key}
                      disabled={saving !== undefined && saving !== f.key}
                      onChange={(checked) => void toggle(f, checked)}
                      aria-label={f.label}
                    />
                  </div>
                  <p>{f.description}</p>
                </div>
              ))}
            </div>
          </section>
        ))}
      </Card>
    </div>
  );
}
