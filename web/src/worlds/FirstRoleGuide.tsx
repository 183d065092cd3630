// The first-role guide "/world/{id}/first-role": a name, an identity and notes become the world's
// first character; then the next steps.
import { Alert, Button, Card, Form, Input } from 'antd';
import { useState } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { RpcError, workspace } from '../api';
import type { Entry } from '../store/records';
import { useCreateEntryFlow } from './createEntryFlow';
import { newModuleRoute } from './modules/routes';
import { workspaceStore } from './WorkspaceStore';
import { useWorkspaceState } from './workspaceView';

const EMPTY = { name: '', identity: '', notes: '' };

function failureText(error: unknown): string {
  const code = error instanceof RpcError ? error.code : '';
  if (code === 'FIRST_ROLE_NAME_REQUIRED') return '先给角色写一个名字。';
  if (code === 'CHARACTER_MODULE_UNAVAILABLE') return '人物分类暂时不可用，可以进入完整编辑器继续创建。';
  return '角色没有保存成功，请确认浏览器允许本地存储后重试。';
}

export function FirstRoleGuide() {
  const { worldId = '' } = useParams();
  const navigate = useNavigate();
  const flow = useCreateEntryFlow();
  const state = useWorkspaceState();
  const [fields, setFields] = useState(EMPTY);
  const [saving, setSaving] = useState(false);
  const [problem, setProblem] = useState('');
  const [saved, setSaved] = useState<{ entry: Entry; suggestRelation: boolean }>();
  const base = `/world/${encodeURIComponent(worldId)}`;
  const characterModuleId = state.worldId === worldId ? state.derived?.characterModuleId : undefined;

  const set = (key: keyof typeof EMPTY) => (e: { target: { value: string } }) =>
    setFields((f) => ({ ...f, [key]: e.target.value }));

  const save = async () => {
    setSaving(true);
    setProblem('');
    try {
      const result = await workspace.createFirstRole({ worldId, ...fields });
      setSaved(result);
      setFields(EMPTY);
      await workspaceStore.applyChanges([{ kind: 'entry', action: 'created', worldId, entityId: result.entry.id }]);
    } catch (error) {
      console.error('[FirstRoleGuide] save failed:', error);
      setProblem(failureText(error));
    } finally {
      setSaving(false);
    }
  };

  const openEditor = () => {
    if (characterModuleId) flow.open(worldId, characterModuleId);
    else navigate(newModuleRoute(worldId));
  };

  return (
    <div className="lk-first-role">
      <h1>整理第一位角色</h1>
      <p className="lk-muted">先记下一位角色：名字必填，身份和备注以后随时可以补充。</p>
      {saved && (
        <Card className="lk-first-role-saved" title={`已保存：${saved.entry.title}`}>
          {saved.entry.summary && <p>{saved.entry.summary}</p>}
          <div className="lk-next-steps">
            <Link to={base}>返回世界概览</Link>
            {saved.suggestRelation && <Link to={`${base}/relations`}>建立第一条关系</Link>}
            <Button onClick={() => setSaved(undefined)}>再创建一位角色</Button>
          </div>
        </Card>
      )}
      {!saved && (
        <Card>
          <Form layout="vertical" component="div">
            <Form.Item label="角色名称" required>
              <Input value={fields.name} onChange={set('name')} placeholder="例如：林雾" />
            </Form.Item>
            <Form.Item label="身份">
              <Input value={fields.identity} onChange={set('identity')} placeholder="例如：失去航路记忆的年轻领航员" />
            </Form.Item>
            <Form.Item label="备注">
              <Input.TextArea
                rows={6}
                value={fields.notes}
                onChange={set('notes')}
                placeholder="例如：他想找到失踪的导师，目前唯一的线索是一段损坏的航路记录。"
              />
            </Form.Item>
          </Form>
          {problem && <Alert className="lk-form-problem" type="warning" showIcon title={problem} />}
          <div className="lk-next-steps">
            <Button type="primary" loading={saving} onClick={() => void save()}>
              保存第一位角色
            </Button>
            <Button onClick={openEditor}>进入完整编辑器</Button>
          </div>
        </Card>
      )}
    </div>
  );
}
