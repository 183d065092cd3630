// The module schema editor page ("/world/:worldId/modules/:moduleId/schema", "new" creates): loads
// the module and restores its autosaved draft, lays out the sections the focus shell jumps to, and
// saves, returns or deletes.
import { Alert, Button, Result, Spin } from 'antd';
import { useCallback, useEffect, useMemo, useSyncExternalStore } from 'react';
import { Link, useNavigate, useParams } from 'react-router';
import { workspaceStore } from '../WorkspaceStore';
import { BasicSection } from './BasicSection';
import { useCatalogue } from './catalogue';
import { EditorContext, type ModuleEditorContext } from './editorContext';
import { FieldList } from './FieldList';
import { FlowGuide } from './FlowGuide';
import { errorTextOf, moduleErrorText } from './moduleErrors';
import { ModuleSchemaStore } from './ModuleSchemaStore';
import { ModuleTemplates } from './ModuleTemplates';
import { NewFieldForm } from './NewFieldForm';
import { useNotices } from './notices';
import { PreviewCard } from './PreviewCard';
import { moduleListRoute, moduleSchemaRoute } from './routes';
import type { ModuleDraftEdit } from './types';
import './modules.css';

export function ModuleSchemaEditorPage() {
  const { worldId = '', moduleId = 'new' } = useParams();
  const navigate = useNavigate();
  const notification = useNotices();
  const catalogue = useCatalogue();
  const store = useMemo(() => new ModuleSchemaStore(), []);
  const state = useSyncExternalStore(store.subscribe, store.getState);

  useEffect(() => {
    let live = true;
    void store.load(worldId, moduleId).then(() => {
      const notice = live ? store.drafts.takeRestoreNotice() : null;
      if (notice) notification.info({ title: notice.message, description: notice.description, duration: notice.duration });
    });
    return () => {
      live = false;
    };
  }, [store, worldId, moduleId, notification]);

  // Leaving, hiding or closing the page writes the draft at once; nothing asks first.
  useEffect(() => {
    const close = store.drafts.attach();
    return () => {
      void close();
      store.dispose();
    };
  }, [store]);

  const run = useCallback(
    async (edit: ModuleDraftEdit) => {
      try {
        const outcome = await store.edit(edit);
        if (outcome.kind === 'refused') {
          notification.warning({ title: outcome.message.title, description: outcome.message.text });
          return false;
        }
        if (outcome.kind === 'cancelled') return false;
        if (outcome.notice) notification.success({ title: outcome.notice.title, description: outcome.notice.text });
        if (outcome.warning) notification.warning({ title: outcome.warning.title, description: outcome.warning.text });
        return true;
      } catch (error) {
        const text = errorTextOf(error);
        notification.error({ title: text.title, description: text.detail });
        return false;
      }
    },
    [store, notification],
  );

  const context = useMemo<ModuleEditorContext | null>(
    () => (catalogue ? { store, catalogue, worldModules: state.worldModules, run } : null),
    [store, catalogue, state.worldModules, run],
  );

  const save = async (andReturn: boolean) => {
    const saved = await store.save();
    if (!saved) return;
    void workspaceStore.upsertModuleSnapshot(saved.module);
    notification.success({
      title: '操作成功',
      description: saved.created ? '模块已创建，现在可以继续完善填写项。' : '模块结构已保存。',
    });
    if (andReturn) navigate(moduleListRoute(worldId));
    else if (saved.created) navigate(moduleSchemaRoute(worldId, saved.module.id), { replace: true });
    else await store.load(worldId, moduleId);
  };

  const remove = async () => {
    if (await store.remove()) navigate(moduleListRoute(worldId));
  };

  if (state.loadError) {
    const text = moduleErrorText(state.loadError);
    return (
      <Result
        status={state.loadError === 'MODULE_NOT_FOUND' ? '404' : 'error'}
        title={text.title}
        subTitle={state.loadError === 'MODULE_NOT_FOUND' ? '它可能已经被删除。' : undefined}
        extra={<Link to={moduleListRoute(worldId)}>返回分类列表</Link>}
      />
    );
  }
  if (!context || !state.draft) {
    return (
      <div className="lk-library-state">
        <Spin />
        <p>正在读取分类结构</p>
      </div>
    );
  }

  const draft = state.draft;
  const isNew = store.isNew();
  const canSave = store.drafts.canSave() && !state.busy;
  const error = state.error ? moduleErrorText(state.error.code, state.error.message) : undefined;
  return (
    <EditorContext.Provider value={context}>
      <div className="lk-module-editor">
        <header className="lk-editor-head">
          <div>
            <Link className="lk-back-link" to={moduleListRoute(worldId)}>
              ← 分类与模板
            </Link>
            <h1>{isNew ? '新建分类' : draft.name.trim() || '未命名分类'}</h1>
            <span className="lk-draft-status">{store.drafts.statusText()}</span>
            {!isNew && <span className="lk-muted lk-entry-count">{`已有 ${state.entryCount} 条设定使用这个分类`}</span>}
          </div>
          <div className="lk-editor-actions">
            {!isNew && !state.stored?.isSystem && (
              <Button danger disabled={state.busy} onClick={() => void remove()}>
                删除分类
              </Button>
            )}
            <Button disabled={!canSave} onClick={() => void save(true)}>
              保存并返回
            </Button>
            <Button type="primary" disabled={!canSave} loading={state.busy} onClick={() => void save(false)}>
              保存
            </Button>
          </div>
        </header>
        {error && (
          <Alert type="error" showIcon closable title={error.title} description={error.detail} onClose={() => store.clearError()} />
        )}
        <FlowGuide />
        <section id="module-basic" className="lk-editor-section">
          <h2>基础设置</h2>
          <BasicSection draft={draft} />
        </section>
        {(isNew || state.entryCount === 0) && (
          <section className="lk-editor-section">
            <h2>从模板开始</h2>
            <p className="lk-muted">套用模板会替换当前的填写项，之后仍可继续增删。</p>
            <ModuleTemplates />
          </section>
        )}
        <section id="module-fields" className="lk-editor-section">
          <h2>卡片结构</h2>
          <FieldList fields={draft.fields} view={state.view} />
        </section>
        <section id="module-new-field" className="lk-editor-section">
          <h2>新增填写项</h2>
          <NewFieldForm resetKey={`${worldId}:${moduleId}`} />
        </section>
        <section id="module-preview" className="lk-editor-section">
          <h2>预览</h2>
          <PreviewCard draft={draft} view={state.view} />
        </section>
      </div>
    </EditorContext.Provider>
  );
}
