// Naming a setting pack: a new one under a parent chosen from the core's depth-first folder list, or a
// new name for the selected one.
import { Input, Modal, Select } from 'antd';
import { useEffect, useState } from 'react';

export interface FolderNameRequest {
  mode: 'create' | 'rename';
  title: string;
  parentId: string;
}

const ROOT = '';

export function FolderNameDialog({
  request,
  parentChoices,
  onSubmit,
  onCancel,
}: {
  request: FolderNameRequest | undefined;
  parentChoices: { id: string; label: string }[];
  onSubmit: (title: string, parentId: string) => void;
  onCancel: () => void;
}) {
  const [title, setTitle] = useState('');
  const [parentId, setParentId] = useState(ROOT);
  useEffect(() => {
    setTitle(request?.title ?? '');
    setParentId(request?.parentId ?? ROOT);
  }, [request]);
  const creating = request?.mode === 'create';
  const submit = () => onSubmit(title, parentId);
  return (
    <Modal
      open={request !== undefined}
      title={creating ? (request?.parentId ? '新建子设定包' : '新建设定包') : '设定包改名'}
      okText={creating ? '创建设定包' : '保存'}
      cancelText="取消"
      onOk={submit}
      onCancel={onCancel}
      destroyOnHidden
    >
      <label className="lk-pack-field">
        <span>设定包名称</span>
        <Input
          autoFocus
          aria-label="设定包名称"
          placeholder="例如：主线剧情"
          value={title}
          onChange={(e) => setTitle(e.target.value)}
          onPressEnter={submit}
        />
      </label>
      {creating && (
        <label className="lk-pack-field">
          <span>上级设定包</span>
          <Select
            aria-label="上级设定包"
            value={parentId}
            onChange={setParentId}
            options={[{ value: ROOT, label: '顶层' }, ...parentChoices.map((c) => ({ value: c.id, label: c.label }))]}
          />
        </label>
      )}
    </Modal>
  );
}
