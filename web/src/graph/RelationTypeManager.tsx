// The relation type manager: a working copy of the world's catalogue edited row by row (rows are
// keyed by their position, so a renamed type never shares a row with the built-in that comes back),
// types added through the core, and the copy stored on save.
import { Button, Checkbox, Input, Modal, Select, message } from 'antd';
import { useEffect, useState } from 'react';
import { relationGraph } from '../api';
import type { RelationCategory, RelationTypeDefinition } from './types';

interface Props {
  open: boolean;
  worldId: string;
  catalog: RelationTypeDefinition[];
  categories: { key: string; label: string }[];
  onClose(): void;
  onSaved(): void;
}

export function RelationTypeManager({ open, worldId, catalog, categories, onClose, onSaved }: Props) {
  const [copy, setCopy] = useState<RelationTypeDefinition[]>([]);
  const [name, setName] = useState('');
  const [category, setCategory] = useState<RelationCategory>('general');
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    if (open) setCopy(catalog.map((t) => ({ ...t })));
  }, [open, catalog]);

  const edit = (index: number, patch: Partial<RelationTypeDefinition>) =>
    setCopy((list) => list.map((t, i) => (i === index ? { ...t, ...patch } : t)));

  const add = async () => {
    try {
      setCopy(await relationGraph.addType({ catalog: copy, name, category }));
      setName('');
    } catch (error) {
      console.error('[RelationTypeManager] add failed:', error);
      void message.error('关系类型没有加入，请检查名称后再试。');
    }
  };

  const save = async () => {
    setSaving(true);
    try {
      await relationGraph.saveTypes({ worldId, catalog: copy });
      onSaved();
      onClose();
    } catch (error) {
      console.error('[RelationTypeManager] save failed:', error);
      void message.error('关系类型保存失败，请稍后再试。');
    } finally {
      setSaving(false);
    }
  };

  const options = categories.filter((c) => c.key !== 'all').map((c) => ({ value: c.key, label: c.label }));
  return (
    <Modal
      open={open}
      title="管理关系类型"
      width={860}
      onCancel={onClose}
      footer={[
        <Button key="cancel" onClick={onClose}>
          取消
        </Button>,
        <Button key="save" type="primary" loading={saving} onClick={() => void save()}>
          保存关系类型
        </Button>,
      ]}
    >
      <div className="lk-type-manager-add">
        <Input
          value={name}
          placeholder="新增关系类型，例如：守护 / 供奉 / 贸易往来"
          aria-label="新增关系类型"
          onChange={(e) => setName(e.target.value)}
          onPressEnter={() => void add()}
        />
        <Select value={category} options={options} onChange={setCategory} aria-label="分类" className="lk-type-manager-category" />
        <Button onClick={() => void add()}>加入可选关系</Button>
      </div>
      <div className="lk-type-manager-list">
        {options.map((c) => {
          const rows = copy.map((t, index) => ({ t, index })).filter(({ t }) => (t.category ?? 'custom') === c.value);
          if (rows.length === 0) return null;
          return (
            <section key={c.value}>
              <h4>{c.label}</h4>
              {rows.map(({ t, index }) => (
                <div key={index} className={`lk-type-row${t.enabled === false ? ' is-disabled' : ''}`} data-row={index}>
                  <Input value={t.name} aria-label="名称" addonBefore="名称" onChange={(e) => edit(index, { name: e.target.value })} />
                  <Input
                    value={t.reverseName ?? ''}
                    aria-label="反向读法"
                    addonBefore="反向读法"
                    placeholder="可选，例如：父母 → 子女"
                    onChange={(e) => edit(index, { reverseName: e.target.value })}
                  />
                  <Select
                    value={t.category}
                    options={options}
                    aria-label="分类"
                    className="lk-type-manager-category"
                    onChange={(v: RelationCategory) => edit(index, { category: v })}
                  />
                  <Checkbox checked={t.directional !== false} onChange={(e) => edit(index, { directional: e.target.checked })}>
                    有明确方向
                  </Checkbox>
                  <Checkbox checked={t.enabled !== false} onChange={(e) => edit(index, { enabled: e.target.checked })}>
                    在选择器中显示
                  </Checkbox>
                  <Button size="small" onClick={() => edit(index, { enabled: t.enabled === false })}>
                    {t.enabled === false ? '恢复可选' : '移出可选'}
                  </Button>
                </div>
              ))}
            </section>
          );
        })}
      </div>
    </Modal>
  );
}
