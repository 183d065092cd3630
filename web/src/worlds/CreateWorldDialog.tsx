// The create-world dialog: a required name and, folded away, genre, description and tags.
import { App, Collapse, Form, Input, Modal } from 'antd';
import { useState } from 'react';
import { worldLibrary } from '../api';

interface Props {
  open: boolean;
  onClose: () => void;
  onCreated: (worldId: string) => void;
}

const EMPTY = { name: '', genre: '', description: '', tags: '' };

/** Tags are typed separated by ASCII commas; blanks around them and empty ones go. */
export function splitTags(text: string): string[] {
  return text
    .split(',')
    .map((t) => t.trim())
    .filter((t) => t.length > 0);
}

export function CreateWorldDialog({ open, onClose, onCreated }: Props) {
  const { message } = App.useApp();
  const [fields, setFields] = useState(EMPTY);
  const [creating, setCreating] = useState(false);
  const [nameError, setNameError] = useState('');
  const nameBlank = fields.name.trim() === '';

  const set = (key: keyof typeof EMPTY) => (e: { target: { value: string } }) => {
    setFields((f) => ({ ...f, [key]: e.target.value }));
    if (key === 'name') setNameError('');
  };

  const submit = async () => {
    if (nameBlank) {
      setNameError('先给这个世界写一个名字。');
      return;
    }
    setCreating(true);
    try {
      const world = await worldLibrary.createWorld({
        input: { name: fields.name, genre: fields.genre, description: fields.description, tags: splitTags(fields.tags) },
      });
      setFields(EMPTY);
      onCreated(world.id);
    } catch (error) {
      console.error('[CreateWorldDialog] createWorld failed:', error);
      message.error('创建世界失败，请确认浏览器允许本地存储后重试。');
    } finally {
      setCreating(false);
    }
  };

  return (
    <Modal
      title="创建一个世界"
      open={open}
      onCancel={() => !creating && onClose()}
      onOk={() => void submit()}
      okText="创建并整理第一位角色"
      cancelText="取消"
      okButtonProps={{ disabled: nameBlank, loading: creating }}
      cancelButtonProps={{ disabled: creating }}
      closable={!creating}
      keyboard={!creating}
      mask={{ closable: !creating }}
    >
      <Form layout="vertical" component="div">
        <Form.Item
          label="世界名称"
          required
          validateStatus={nameError ? 'error' : undefined}
          help={nameError || undefined}
        >
          <Input
            autoFocus
            value={fields.name}
            onChange={set('name')}
            onPressEnter={() => void submit()}
            placeholder="例如：苍穹纪元"
          />
        </Form.Item>
        <Collapse
          ghost
          items={[
            {
              key: 'more',
              label: '补充题材、简介和标签（可选）',
              children: (
                <>
                  <Form.Item label="题材">
                    <Input value={fields.genre} onChange={set('genre')} placeholder="例如：奇幻 / 科幻 / 修仙" />
                  </Form.Item>
                  <Form.Item label="简介">
                    <Input.TextArea
                      rows={4}
                      value={fields.description}
                      onChange={set('description')}
                      placeholder="简单写下这个世界目前最重要的背景，也可以留空"
                    />
                  </Form.Item>
                  <Form.Item label="标签">
                    <Input value={fields.tags} onChange={set('tags')} placeholder="多个标签用英文逗号分隔" />
                  </Form.Item>
                </>
              ),
            },
          ]}
        />
      </Form>
    </Modal>
  );
}
