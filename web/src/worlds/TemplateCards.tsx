// The three world templates; choosing one creates an ordinary world from it and opens the
// first-role guide.
import { App, Tag } from 'antd';
import { useEffect, useState } from 'react';
import { worldLibrary } from '../api';
import type { WorldTemplate } from './types';

export function TemplateCards({ onCreated }: { onCreated: (worldId: string) => void }) {
  const { message } = App.useApp();
  const [templates, setTemplates] = useState<WorldTemplate[]>([]);
  const [busy, setBusy] = useState<string>();

  useEffect(() => {
    let alive = true;
    worldLibrary
      .templates()
      .then((t) => alive && setTemplates(t))
      .catch((error: unknown) => console.error('[WorldLibrary] templates failed:', error));
    return () => {
      alive = false;
    };
  }, []);

  const choose = async (t: WorldTemplate) => {
    if (busy) return;
    setBusy(t.id);
    try {
      const world = await worldLibrary.createWorldFromTemplate({ templateId: t.id });
      onCreated(world.id);
    } catch (error) {
      console.error('[WorldLibraryStore] createWorld failed:', error);
      message.error('创建世界失败，请确认浏览器允许本地存储后重试。');
    } finally {
      setBusy(undefined);
    }
  };

  if (templates.length === 0) return null;
  return (
    <section className="lk-library-section">
      <h2>从模板开始</h2>
      <div className="lk-template-grid">
        {templates.map((t) => (
          <button
            key={t.id}
            className="lk-template-card"
            data-template={t.id}
            disabled={busy !== undefined}
            onClick={() => void choose(t)}
          >
            <strong>{t.name}</strong>
            <span>{t.description}</span>
            <span className="lk-world-tags">
              {t.tags.map((tag) => (
                <Tag key={tag}>{tag}</Tag>
              ))}
            </span>
          </button>
        ))}
      </div>
    </section>
  );
}
