// The world's basic information: name, description, genre and tags (typed as one text separated by
// commas). The core trims, splits and refuses a blank name.
import { Button, Card, Form, Input, message } from 'antd';
import { useEffect, useState } from 'react';
import { RpcError, worldSettings } from '../../api';
import type { World } from '../../store/records';
import type { WorldSettingsView } from './types';

interface Props {
  worldId: string;
  meta: WorldSettingsView['meta'];
  onSaved: (world: World) => void;
}

export function WorldMetaForm({ worldId, meta, onSaved }: Props) {
  const [draft, setDraft] = useState(meta);
  const [saving, setSaving] = useState(false);
  const [nameError, setNameError] = useState(false);

  // A change saved elsewhere (another window) replaces the form's values.
  useEffect(() => setDraft(meta), [meta]);

  const save = async () => {
    setSaving(true);
    setNameError(false);
    try {
      const world = await worldSettings.saveMeta({ worldId, ...draft });
      onSaved(world);
      void message.success('基本信息已保存');
    } catch (error) {
      // Only the blank name is explained; any other failure just ends the busy state.
      if (error instanceof RpcError && error.code === 'WORLD_NAME_REQUIRED') setNameError(true);
      else console.error('[WorldSettings] meta save failed:', error);
    } finally {
      setSaving(false);
    }
  };

  const field = (key: keyof typeof draft) => ({
    value: draft[key],
    onChange: (event: { target: { value: string } }) => setDraft({ ...draft, [key]: event.target.value }),
  });

  return (
    <Card className="lk-settings-card" title="基本信息">
      <Form layout="vertical" onFinish={() => void save()}>
        <Form.Item
          label="世界名称"
          validateStatus={nameError ? 'error' : undefined}
          help={nameError ? '先给这个世界写一个名字。' : undefined}
        >
          <Input {...field('name')} maxLength={200} data-testid="settings-name" />
        </Form.Item>
        <Form.Item label="简介">
          <Input.TextArea {...field('description')} autoSize={{ minRows: 2, maxRows: 6 }} maxLength={4000} />
        </Form.Item>
        <div className="lk-settings-row">
          <Form.Item label="类型" className="lk-settings-grow">
            <Input {...field('genre')} maxLength={200} placeholder="例如：奇幻、科幻" />
          </Form.Item>
          <Form.Item label="标签" className="lk-settings-grow">
            <Input {...field('tagsText')} placeholder="用逗号分隔，例如：海洋, 群岛" />
          </Form.Item>
        </div>
        <Button type="primary" htmlType="submit" loading={saving} data-testid="settings-save-meta">
          保存基本信息
        </Button>
      </Form>
    </Card>
  );
}
