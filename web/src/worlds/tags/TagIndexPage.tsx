// The tag index page "/world/{id}/tags": the core's tag summaries, search and selected tag's detail,
// with world-wide rename, merge and removal sent back to the core. It asks for the view again on its
// own searches and selections and on the coalesced entry and module changes of its world.
import { Button, Input, Modal, notification } from 'antd';
import { useCallback, useEffect, useRef, useState } from 'react';
import { Link, useParams } from 'react-router';
import { tagIndex } from '../../api';
import { DialogService } from '../../store/dialogService';
import { subscribeCoalesced } from '../../store/worldChangeBus';
import type { TagIndexView } from './types';
import './tags.css';

const CHANGE_KINDS = ['entry', 'module'] as const;

type Editing = { mode: 'rename' | 'merge'; from: string; value: string };

export function TagIndexPage() {
  const { worldId = '' } = useParams();
  const [view, setView] = useState<TagIndexView>();
  const [query, setQuery] = useState('');
  const [selectedKey, setSelectedKey] = useState('');
  const [failed, setFailed] = useState(false);
  const [editing, setEditing] = useState<Editing>();
  const request = useRef(0);
  const base = `/world/${encodeURIComponent(worldId)}`;

  const refresh = useCallback(async () => {
    const mine = ++request.current;
    try {
      const next = await tagIndex.view({ worldId, query, selectedKey });
      if (mine !== request.current) return;
      setView(next);
      setFailed(false);
    } catch (error) {
      console.error('[TagIndex] TAG_INDEX_LOAD_FAILED', error);
      if (mine === request.current) setFailed(true);
    }
  }, [worldId, query, selectedKey]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  useEffect(
    () => subscribeCoalesced({ worldId: () => worldId, kinds: CHANGE_KINDS, onReload: () => void refresh() }),
    [worldId, refresh],
  );

  const submitEdit = async () => {
    if (!editing) return;
    const { mode, from, value } = editing;
    setEditing(undefined);
    try {
      const out = await tagIndex.renameTag({ worldId, from, to: value });
      // A blank name or one with the old key writes nothing: the dialog just closes.
      if (out.written.length === 0) return;
      setSelectedKey(out.key);
      if (mode === 'rename') {
        notification.success({ title: '标签已改名', description: `“${from}”已改为“${out.name}”。` });
      } else {
        notification.success({ title: '标签已合并', description: `“${from}”已合并到“${out.name}”。` });
      }
      void refresh();
    } catch (error) {
      console.error('[TagIndex] rename failed:', error);
      notification.error({ title: '操作失败', description: '请稍后重试。', duration: 3.2 });
    }
  };

  const remove = async (name: string) => {
    if (!DialogService.confirm(`确定要从所有条目中移除“${name}”标签吗？条目本身不会被删除。`)) return;
    try {
      await tagIndex.removeTag({ worldId, tag: name });
      notification.success({ title: '标签已移除', description: `已从相关条目中移除“${name}”。` });
      void refresh();
    } catch (error) {
      console.error('[TagIndex] remove failed:', error);
      notification.error({ title: '移除失败', description: '请稍后重试。' });
    }
  };

  const detail = view?.detail ?? null;
  return (
    <div className="lk-tags">
      <section className="lk-tags-head">
        <h1>标签索引</h1>
        <Input.Search
          allowClear
          className="lk-tags-search"
          placeholder="搜索标签、模块或条目"
          onSearch={(v) => setQuery(v)}
          onChange={(e) => setQuery(e.target.value)}
          value={query}
        />
      </section>
      {failed && (
        <p className="lk-tags-error" role="alert">
          标签索引读取失败，请刷新页面后重试。
        </p>
      )}
      {!view && !failed && <p className="lk-muted">正在整理标签……</p>}
      {view && view.total === 0 && (
        <p className="lk-tags-empty">当前世界还没有标签。你可以先在条目编辑页给条目添加标签，例如“龙族”“北境”“禁忌魔法”。</p>
      )}
      {view && view.total > 0 && (
        <div className="lk-tags-body">
          <ul className="lk-tags-list" aria-label="标签">
            {view.tags.length === 0 && <li className="lk-muted">没有匹配的标签。</li>}
            {view.tags.map((t) => (
              <li key={t.key}>
                <button
                  type="button"
                  className={t.key === view.selectedKey ? 'lk-tag-row lk-tag-row-active' : 'lk-tag-row'}
                  onClick={() => setSelectedKey(t.key)}
                >
                  <strong>{t.name}</strong>
                  <span className="lk-muted">{`${t.count} 次 · ${t.moduleCount} 个模块`}</span>
                </button>
              </li>
            ))}
          </ul>
          {detail && (
            <section className="lk-tag-detail" aria-label="标签详情">
              <header>
                <h2>{detail.name}</h2>
                <div className="lk-tag-actions">
                  <Button onClick={() => setEditing({ mode: 'rename', from: detail.name, value: detail.name })}>改名</Button>
                  <Button onClick={() => setEditing({ mode: 'merge', from: detail.name, value: '' })}>合并</Button>
                  <Button danger onClick={() => void remove(detail.name)}>
                    移除
                  </Button>
                  <Link to={`${base}/entries?tag=${encodeURIComponent(detail.name)}`}>去条目页筛选</Link>
                </div>
              </header>
              <h3>分布模块</h3>
              <ul className="lk-tag-modules">
                {detail.modules.map((m) => (
                  <li key={m.moduleId}>{`${m.name} · ${m.count}`}</li>
                ))}
              </ul>
              <h3>关联条目</h3>
              <ul className="lk-tag-entries">
                {detail.entries.map((e) => (
                  <li key={e.id}>
                    <span>{e.title}</span>
                    <span className="lk-muted">{e.moduleName}</span>
                    <Link to={`${base}/entries/${encodeURIComponent(e.id)}`}>打开</Link>
                  </li>
                ))}
              </ul>
            </section>
          )}
        </div>
      )}
      <Modal
        open={editing !== undefined}
        title={editing?.mode === 'merge' ? '合并标签' : '改名标签'}
        okText={editing?.mode === 'merge' ? '确认合并' : '确认改名'}
        onOk={() => void submitEdit()}
        onCancel={() => setEditing(undefined)}
        destroyOnHidden
      >
        <Input
          autoFocus
          aria-label="新标签名"
          placeholder={editing?.mode === 'merge' ? '例如：龙族' : undefined}
          value={editing?.value ?? ''}
          onChange={(e) => setEditing((cur) => (cur ? { ...cur, value: e.target.value } : cur))}
          onPressEnter={() => void submitEdit()}
        />
      </Modal>
    </div>
  );
}
