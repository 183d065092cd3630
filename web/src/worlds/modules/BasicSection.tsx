// The module's own settings: name, description, colour tone, icon and capabilities.
import { Input, Switch } from 'antd';
import { useEditor } from './editorContext';
import { patchCapability, patchModule } from './fieldPatches';
import type { ModuleDraft } from './types';

export function BasicSection({ draft }: { draft: ModuleDraft }) {
  const { store, catalogue } = useEditor();
  return (
    <div className="lk-basic">
      <div className="lk-field-grid">
        <label className="lk-setting">
          <span>分类名称</span>
          <Input value={draft.name} placeholder="例如：种族、宗门、星舰" onChange={(e) => store.patch(patchModule({ name: e.target.value }))} />
        </label>
        <label className="lk-setting">
          <span>图标</span>
          <Input value={draft.icon} placeholder="可选的图标标识" onChange={(e) => store.patch(patchModule({ icon: e.target.value }))} />
        </label>
        <label className="lk-setting lk-setting-wide">
          <span>分类说明</span>
          <Input.TextArea
            autoSize={{ minRows: 2 }}
            value={draft.description}
            placeholder="这个分类用来记录什么"
            onChange={(e) => store.patch(patchModule({ description: e.target.value }))}
          />
        </label>
      </div>
      <div className="lk-setting">
        <span>色调</span>
        <div className="lk-tones" role="radiogroup" aria-label="色调">
          {catalogue.tones.map((t) => (
            <button
              key={t.value}
              type="button"
              role="radio"
              aria-checked={draft.colorTone === t.value}
              className={draft.colorTone === t.value ? 'lk-tone lk-tone-on' : 'lk-tone'}
              style={{ ['--lk-tone' as string]: `var(--lk-tone-${t.value})` }}
              onClick={() => store.patch(patchModule({ colorTone: t.value }))}
            >
              <span className="lk-tone-dot" />
              {t.label}
            </button>
          ))}
        </div>
      </div>
      <div className="lk-setting">
        <span>分类能力</span>
        <div className="lk-capabilities">
          {catalogue.capabilities.map((c) => (
            <label key={c.value} className="lk-switch">
              <Switch
                size="small"
                checked={draft.capabilities[c.value] === true}
                onChange={(on) => store.patch(patchCapability(c.value, on))}
              />{' '}
              {c.label}
            </label>
          ))}
        </div>
      </div>
    </div>
  );
}
