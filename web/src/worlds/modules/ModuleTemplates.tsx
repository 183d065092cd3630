// The module templates a new module, or one without entries, can start from.
import { Button } from 'antd';
import { useEditor } from './editorContext';

export function ModuleTemplates() {
  const { catalogue, run } = useEditor();
  return (
    <div className="lk-module-templates">
      {catalogue.templates.map((t) => (
        <div className="lk-template-card" key={t.id} style={{ ['--lk-tone' as string]: `var(--lk-tone-${t.tone})` }}>
          <div className="lk-template-head">
            <span className="lk-tone-dot" />
            <strong>{t.label}</strong>
          </div>
          <p className="lk-muted">{t.summary}</p>
          <p className="lk-template-fields">{t.fieldLabels.join('、')}</p>
          <Button size="small" onClick={() => void run({ op: 'applyTemplate', templateId: t.id })}>
            套用模板
          </Button>
        </div>
      ))}
    </div>
  );
}
