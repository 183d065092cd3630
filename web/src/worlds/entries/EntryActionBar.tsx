// The sticky bar "设定操作": the entry's title, the new-entry badge, the draft status, the save and
// return buttons and the "更多" menu.
import { Button, Dropdown, Tag } from 'antd';

interface Props {
  title: string;
  isNew: boolean;
  status: string;
  canSave: boolean;
  busy: boolean;
  onSave: () => void;
  onSaveAndBack: () => void;
  onBackToList: () => void;
  onDelete: () => void;
  onWriting: () => void;
  /** Shown only while the world's ecology feature is on. */
  onEcology?: () => void;
}

export function EntryActionBar(p: Props) {
  const menu = {
    items: [
      { key: 'writing', label: '带入写作辅助', disabled: p.isNew },
      ...(p.onEcology ? [{ key: 'ecology', label: '放入生态沙盒', disabled: p.isNew }] : []),
      { key: 'delete', label: '删除设定', danger: true, disabled: p.isNew || p.busy },
    ],
    onClick: ({ key }: { key: string }) => {
      if (key === 'writing') p.onWriting();
      else if (key === 'ecology') p.onEcology?.();
      else if (key === 'delete') p.onDelete();
    },
  };
  return (
    <div className="lk-entry-bar" role="toolbar" aria-label="设定操作">
      <div className="lk-entry-bar-title">
        <span className="lk-muted">设定操作</span>
        <strong>{p.title.trim() || '未命名设定'}</strong>
        {p.isNew && <Tag color="gold">新建设定</Tag>}
        <span className="lk-draft-status">{p.status}</span>
      </div>
      <div className="lk-editor-actions">
        <Button onClick={p.onBackToList}>返回列表</Button>
        <Button disabled={!p.canSave} onClick={p.onSaveAndBack}>
          保存并返回
        </Button>
        <Button type="primary" disabled={!p.canSave} loading={p.busy} onClick={p.onSave}>
          保存
        </Button>
        <Dropdown menu={menu} trigger={['click']}>
          <Button>更多</Button>
        </Dropdown>
      </div>
    </div>
  );
}
