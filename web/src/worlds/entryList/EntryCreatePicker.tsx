// "新建设定" on the entry list: the active module's new-entry form, the only module's, the new-module
// editor when the world shows none, or else this picker of the visible modules with their counts.
import { Button, Modal } from 'antd';
import type { EntryListModuleOption } from './types';

/** Where "新建设定" goes without asking, or undefined when the user must choose a module. */
export function directCreateTarget(activeModule: string, modules: readonly EntryListModuleOption[]): { moduleId: string } | 'newModule' | undefined {
  if (activeModule) return { moduleId: activeModule };
  if (modules.length === 0) return 'newModule';
  if (modules.length === 1) return { moduleId: modules[0].id };
  return undefined;
}

export function EntryCreatePicker(props: { open: boolean; modules: readonly EntryListModuleOption[]; onChoose(moduleId: string): void; onCancel(): void }) {
  return (
    <Modal open={props.open} title="新建设定" footer={null} onCancel={props.onCancel} destroyOnHidden>
      <ul className="lk-entry-create-list">
        {props.modules.map((m) => (
          <li key={m.id} data-tone={m.tone}>
            <div>
              <strong>{`${m.name} (${m.count})`}</strong>
              <p className="lk-muted">{`将新设定归入「${m.name}」分类，并按该分类的设定卡片填写内容。`}</p>
            </div>
            <Button type="primary" onClick={() => props.onChoose(m.id)}>
              在该分类下新建
            </Button>
          </li>
        ))}
      </ul>
    </Modal>
  );
}
