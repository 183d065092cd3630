// Options of a select field, flat or (for multiSelect) in named groups. Every change is an edit that
// the core applies, so that duplicates, group names and the rules of other fields stay consistent.
import { Button, Input, Segmented, Space, Tag } from 'antd';
import { useState } from 'react';
import type { OptionGroup } from '../../store/records';
import { CommitInput } from './CommitInput';
import type { ModuleDraftEdit } from './types';

/** An option edit without the field it applies to; the caller names the field. */
export type OptionEdit = ModuleDraftEdit;

interface Props {
  type: string;
  options?: string[];
  optionGroups?: OptionGroup[];
  onEdit: (edit: OptionEdit) => Promise<boolean>;
}

function AddInput({ placeholder, button, onAdd }: { placeholder: string; button: string; onAdd: (text: string) => Promise<boolean> }) {
  const [text, setText] = useState('');
  const add = async () => {
    if (!text.trim()) return;
    if (await onAdd(text)) setText('');
  };
  return (
    <Space.Compact className="lk-option-add">
      <Input value={text} placeholder={placeholder} onChange={(e) => setText(e.target.value)} onPressEnter={() => void add()} />
      <Button onClick={() => void add()}>{button}</Button>
    </Space.Compact>
  );
}

function OptionTags({ options, onRemove }: { options: string[]; onRemove: (option: string) => void }) {
  if (options.length === 0) return <span className="lk-muted">还没有选项</span>;
  return (
    <div className="lk-option-tags">
      {options.map((o) => (
        <Tag
          key={o}
          closable
          closeIcon={<span aria-label={`删除选项 ${o}`}>×</span>}
          onClose={(e) => {
            e.preventDefault();
            onRemove(o);
          }}
        >
          {o}
        </Tag>
      ))}
    </div>
  );
}

export function OptionEditor({ type, options = [], optionGroups, onEdit }: Props) {
  const grouped = type === 'multiSelect' && (optionGroups?.length ?? 0) > 0;
  return (
    <div className="lk-option-editor">
      {type === 'multiSelect' && (
        <Segmented
          size="small"
          value={grouped ? 'grouped' : 'flat'}
          options={[
            { value: 'flat', label: '平铺选项' },
            { value: 'grouped', label: '分组选项' },
          ]}
          onChange={(mode) => void onEdit({ op: 'setOptionMode', mode: mode as 'flat' | 'grouped' })}
        />
      )}
      {grouped ? (
        <div className="lk-option-groups">
          {optionGroups!.map((g) => (
            <div className="lk-option-group" key={g.id}>
              <div className="lk-option-group-head">
                <CommitInput
                  className="lk-option-group-name"
                  value={g.name}
                  placeholder="分组名称"
                  onCommit={(name) => void onEdit({ op: 'renameOptionGroup', groupId: g.id, name })}
                />
                <Button size="small" danger onClick={() => void onEdit({ op: 'removeOptionGroup', groupId: g.id })}>
                  删除分组
                </Button>
              </div>
              <OptionTags
                options={g.options}
                onRemove={(option) => void onEdit({ op: 'removeGroupedOption', groupId: g.id, option })}
              />
              <AddInput
                placeholder="输入选项后回车"
                button="添加选项"
                onAdd={(option) => onEdit({ op: 'addGroupedOption', groupId: g.id, option })}
              />
            </div>
          ))}
          <AddInput placeholder="新分组名称" button="新增分组" onAdd={(name) => onEdit({ op: 'addOptionGroup', name })} />
        </div>
      ) : (
        <>
          <OptionTags options={options} onRemove={(option) => void onEdit({ op: 'removeOptions', options: [option] })} />
          <AddInput placeholder="输入选项后回车" button="添加选项" onAdd={(option) => onEdit({ op: 'addOption', option })} />
        </>
      )}
    </div>
  );
}
