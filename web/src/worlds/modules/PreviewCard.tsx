// The form preview: the card as the entry editor will lay it out, each field filled with a sample.
import { Empty } from 'antd';
import { labelOf } from './catalogue';
import { useEditor } from './editorContext';
import type { ModuleDraft, ModuleEditorView } from './types';

export function PreviewCard({ draft, view }: { draft: ModuleDraft; view?: ModuleEditorView }) {
  const { catalogue } = useEditor();
  const sections = view?.preview ?? [];
  return (
    <div className="lk-preview" style={{ ['--lk-tone' as string]: `var(--lk-tone-${draft.colorTone || 'rule'})` }}>
      <div className="lk-preview-head">
        <span className="lk-tone-dot" />
        <strong>{draft.name.trim() || '未命名分类'}</strong>
        <span className="lk-muted">{labelOf(catalogue.tones, draft.colorTone)}</span>
      </div>
      {draft.description.trim() && <p className="lk-muted">{draft.description}</p>}
      {sections.length === 0 ? (
        <Empty description="添加填写项后，这里会显示条目编辑页的样子。" />
      ) : (
        sections.map((s) => (
          <div className="lk-preview-section" key={s.title}>
            <h4>{s.title}</h4>
            {s.fields.map((f) => (
              <div className="lk-preview-field" key={f.id}>
                <span className="lk-preview-label">
                  {f.label || '未命名填写项'}
                  {f.required && <span className="lk-required">*</span>}
                </span>
                <span className="lk-preview-value">
                  {f.sample}
                </span>
                {f.helpText && <span className="lk-preview-help">{f.helpText}</span>}
              </div>
            ))}
          </div>
        ))
      )}
    </div>
  );
}
