// The era manager "时代管理": the world's eras with edit and delete, and the form the core checks and
// converts under the current calendar (its refusal messages are shown as they come).
import { Button, ColorPicker, Input, InputNumber, List, Modal, Space, message } from 'antd';
import { useState } from 'react';
import { RpcError, timeline } from '../../api';
import type { Era } from '../../store/records';
import type { EraForm, EraFormDate } from './types';

const NEW_DATE: EraFormDate = { year: null, month: 1, day: 1 };
const emptyForm = (): EraForm => ({ name: '', description: '', start: { ...NEW_DATE }, end: { ...NEW_DATE }, color: '#9a8f7a' });

function partsOf(value: unknown): EraFormDate {
  const v = (value ?? {}) as { year?: unknown; monthOrder?: unknown; day?: unknown };
  const num = (x: unknown) => (typeof x === 'number' && Number.isFinite(x) ? x : null);
  return { year: num(v.year), month: num(v.monthOrder), day: num(v.day) };
}

interface Props {
  worldId: string;
  open: boolean;
  eras: Era[];
  onClose(): void;
  /** After a save or delete: the page asks for its view again; deleted names the era gone. */
  onChanged(deleted?: string): void;
}

export function EraManager({ worldId, open, eras, onClose, onChanged }: Props) {
  const [form, setForm] = useState<EraForm>(emptyForm);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');

  const save = async () => {
    setBusy(true);
    setError('');
    try {
      await timeline.saveEraForm({ worldId, form });
      setForm(emptyForm());
      onChanged();
    } catch (e) {
      setError(e instanceof RpcError ? e.message : '时代保存失败，请检查日期是否有效。');
    } finally {
      setBusy(false);
    }
  };

  const remove = (era: Era) => {
    Modal.confirm({
      title: `确定删除时代“${era.name}”吗？条目不会被删除，只会移除所属时代引用。`,
      okText: '删除',
      cancelText: '取消',
      onOk: async () => {
        await timeline.deleteEra({ id: era.id });
        if (form.id === era.id) setForm(emptyForm());
        onChanged(era.id);
        void message.success('已删除时代');
      },
    });
  };

  const dateInputs = (label: string, side: 'start' | 'end') => (
    <div className="lk-era-date">
      <span className="lk-era-label">{label}</span>
      <Space.Compact>
        {(['year', 'month', 'day'] as const).map((part) => (
          <InputNumber
            key={part}
            aria-label={`${label} ${{ year: '年', month: '月', day: '日' }[part]}`}
            data-testid={`era-${side}-${part}`}
            value={form[side][part]}
            precision={0}
            min={part === 'year' ? -1_000_000_000 : 1}
            max={part === 'year' ? 1_000_000_000 : 10_000}
            addonAfter={{ year: '年', month: '月', day: '日' }[part]}
            onChange={(v) => setForm((f) => ({ ...f, [side]: { ...f[side], [part]: typeof v === 'number' ? v : null } }))}
          />
        ))}
      </Space.Compact>
    </div>
  );

  return (
    <Modal open={open} title="时代管理" onCancel={onClose} footer={null} width={720} destroyOnHidden>
      <List
        size="small"
        locale={{ emptyText: '暂无时代。可以先创建一个“神话时代 / 王国时代 / 帝国扩张期”。' }}
        dataSource={eras}
        renderItem={(era) => (
          <List.Item
            actions={[
              <Button
                key="edit"
                size="small"
                onClick={() =>
                  setForm({
                    id: era.id,
                    name: era.name,
                    description: era.description ?? '',
                    start: partsOf(era.startDate),
                    end: partsOf(era.endDate),
                    color: era.color ?? '#9a8f7a',
                  })
                }
              >
                编辑
              </Button>,
              <Button key="delete" size="small" danger onClick={() => remove(era)}>
                删除
              </Button>,
            ]}
          >
            <span className="lk-era-swatch" style={{ background: era.color ?? '#9a8f7a' }} />
            <span className="lk-era-name">{era.name}</span>
          </List.Item>
        )}
      />
      <div className="lk-era-form">
        <label className="lk-era-field">
          <span className="lk-era-label">时代名称</span>
          <Input
            data-testid="era-name"
            placeholder="例如：王国时代"
            maxLength={200}
            value={form.name}
            onChange={(e) => setForm((f) => ({ ...f, name: e.target.value }))}
          />
        </label>
        <label className="lk-era-field">
          <span className="lk-era-label">说明</span>
          <Input.TextArea
            placeholder="记录这个时代的背景、统治秩序或主要特征"
            maxLength={4000}
            autoSize={{ minRows: 2, maxRows: 5 }}
            value={form.description}
            onChange={(e) => setForm((f) => ({ ...f, description: e.target.value }))}
          />
        </label>
        {dateInputs('开始日期', 'start')}
        {dateInputs('结束日期', 'end')}
        <div className="lk-era-date">
          <span className="lk-era-label">颜色</span>
          <ColorPicker value={form.color} onChange={(c) => setForm((f) => ({ ...f, color: c.toHexString() }))} />
        </div>
        {error && (
          <div className="lk-era-error" role="alert">
            {error}
          </div>
        )}
        <Space>
          <Button type="primary" loading={busy} onClick={() => void save()} data-testid="era-save">
            {form.id ? '保存时代' : '新增时代'}
          </Button>
          <Button onClick={() => setForm(emptyForm())}>重置表单</Button>
        </Space>
      </div>
    </Modal>
  );
}
