// The entry editor page ("/world/:worldId/entries/:entryId", "new" with ?moduleId= creates): opens the
// entry through the core's bundle, restores its autosaved draft, lays out the sections the focus
// shell jumps to, and saves, returns or deletes (with an undo offered for a while afterwards).
import { Alert, App, Button, Input, Result, Spin } from 'antd';
import { useEffect, useMemo, useSyncExternalStore } from 'react';
import { Link, useNavigate, useParams, useSearchParams } from 'react-router';
import { entryEditor, RpcError } from '../../api';
import { useNotices } from '../modules/notices';
import { EntryActionBar } from './EntryActionBar';
import { EntryBasicSection } from './EntryBasicSection';
import { EntryEditorStore, NEW_ENTRY_ID } from './EntryEditorStore';
import { entryErrorText } from './entryErrors';
import { EntryFieldCards } from './EntryFieldCards';
import { AnnotationPanel } from './panels/AnnotationPanel';
import { CollectionMemberships } from './panels/CollectionMemberships';
import { EntryAnnotationStore } from './panels/EntryAnnotationStore';
import { FolderPanel } from './panels/FolderPanel';
import { useCareerAnnotations, useFieldAnnotations } from './panels/useFieldAnnotations';
import { RelationPanel } from './relations/RelationPanel';
import { ecologyRoute, entryEditorRoute, entryListRoute, writingRoute } from './routes';
import './entries.css';

/** How long the notice after a deletion offers to undo it, in seconds. */
const UNDO_SECONDS = 10;

export function EntryEditorPage() {
  const { worldId = '', entryId = NEW_ENTRY_ID } = useParams();
  const [search] = useSearchParams();
  const queryModuleId = search.get('moduleId') ?? undefined;
  const navigate = useNavigate();
  const notices = useNotices();
  const { notification } = App.useApp();
  const store = useMemo(() => new EntryEditorStore(), []);
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const annotations = useMemo(() => new EntryAnnotationStore(), []);
  const fieldAnnotations = useFieldAnnotations(annotations, state.stored?.id);
  const careerAnnotate = useCareerAnnotations(annotations, state.stored?.id);

  useEffect(() => {
    let live = true;
    void store.load(worldId, entryId, queryModuleId).then(() => {
      const notice = live ? store.drafts.takeRestoreNotice() : null;
      if (notice) notices.info({ title: notice.message, description: notice.description, duration: notice.duration });
    });
    return () => {
      live = false;
    };
  }, [store, worldId, entryId, queryModuleId, notices]);

  // Leaving, hiding or closing the page writes the draft at once; nothing asks first.
  useEffect(() => {
    const close = store.drafts.attach();
    return () => {
      void close();
      store.dispose();
    };
  }, [store]);

  const moduleId = state.module?.id ?? queryModuleId;
  const backToList = () => navigate(entryListRoute(worldId, moduleId));

  const save = async (andReturn: boolean) => {
    const saved = await store.save();
    if (!saved) return;
    notices.success({ title: '操作成功', description: saved.created ? '条目已创建并进入编辑状态。' : '条目已保存。' });
    if (andReturn) navigate(entryListRoute(worldId, saved.entry.moduleId));
    else if (saved.created) navigate(entryEditorRoute(worldId, saved.entry.id), { replace: true });
    else await store.load(worldId, saved.entry.id, undefined);
  };

  const undo = async (key: string, token: string) => {
    notification.destroy(key);
    try {
      const restored = await entryEditor.restoreDeletedEntry({ worldId, undoToken: token });
      notices.success({ title: '已撤销删除', description: '设定和它的关系、分类位置与批注都已恢复。' });
      navigate(entryEditorRoute(worldId, restored.entry.id));
    } catch (error) {
      notices.error({ title: entryErrorText(error instanceof RpcError ? error.code : 'ENTRY_RESTORE_FAILED') });
    }
  };

  const remove = async () => {
    const title = state.draft?.title.trim() || '未命名设定';
    const token = await store.remove();
    if (!token) return;
    const key = `entry-deleted:${token}`;
    notification.warning({
      key,
      placement: 'bottomRight',
      duration: UNDO_SECONDS,
      title: '已删除设定',
      description: `“${title}”已删除。${UNDO_SECONDS} 秒内可以撤销。`,
      actions: (
        <Button size="small" type="primary" onClick={() => void undo(key, token)}>
          撤销
        </Button>
      ),
    });
    backToList();
  };

  if (state.loadError || (!state.loading && !state.draft)) {
    return (
      <Result
        status="warning"
        title="无法编辑当前设定"
        subTitle="可能是设定不存在，或者新建设定时缺少 moduleId。"
        extra={<Link to={entryListRoute(worldId)}>返回设定列表</Link>}
      />
    );
  }
  if (!state.draft) {
    return (
      <div className="lk-library-state">
        <Spin />
        <p>正在加载设定</p>
      </div>
    );
  }

  const draft = state.draft;
  const isNew = store.isNew();
  const error = state.error;
  return (
    <div className="lk-entry-editor">
      <EntryActionBar
        title={draft.title}
        isNew={isNew}
        status={store.drafts.statusText()}
        canSave={store.drafts.canSave() && !state.busy}
        busy={state.busy}
        onSave={() => void save(false)}
        onSaveAndBack={() => void save(true)}
        onBackToList={backToList}
        onDelete={() => void remove()}
        onWriting={() => state.stored && navigate(writingRoute(worldId, state.stored.id))}
        onEcology={state.features.ecology ? () => state.stored && navigate(ecologyRoute(worldId, state.stored.id)) : undefined}
      />
      {error && (
        <Alert type="error" showIcon closable title={entryErrorText(error.code)} onClose={() => store.clearError()} />
      )}
      <section id="entry-basic" className="lk-editor-section">
        <h2>基础信息</h2>
        <p className="lk-muted">{`所属分类：${state.module?.name?.trim() || '未命名分类'}`}</p>
        <EntryBasicSection store={store} draft={draft} characterModule={state.characterModule} />
      </section>
      <section id="entry-custom-fields" className="lk-editor-section">
        <h2>设定卡片</h2>
        <EntryFieldCards
          store={store}
          draft={draft}
          view={state.view}
          revision={state.revision}
          calendar={state.calendar}
          dateErrors={state.dateErrors}
          {...fieldAnnotations}
        />
      </section>
      <section id="entry-folders" className="lk-editor-section">
        <h2>分类与收录</h2>
        <FolderPanel
          worldId={worldId}
          moduleId={state.module?.id ?? ''}
          entryId={state.stored?.id}
          entryTitle={() => draft.title.trim() || (state.stored?.title ?? '')}
        />
        <CollectionMemberships worldId={worldId} entryId={state.stored?.id} />
      </section>
      <section id="entry-relations" className="lk-editor-section">
        <h2>关系</h2>
        <RelationPanel store={store} state={state} careerAnnotate={careerAnnotate} />
      </section>
      <section id="entry-notes" className="lk-editor-section">
        <h2>备注</h2>
        <Input.TextArea
          aria-label="备注"
          value={draft.notes}
          autoSize={{ minRows: 4, maxRows: 16 }}
          placeholder="写给自己的补充说明、灵感或待办"
          onChange={(e) => store.patch((d) => ({ ...d, notes: e.target.value }))}
        />
      </section>
      <section id="entry-annotations" className="lk-editor-section">
        <h2>创作批注</h2>
        <AnnotationPanel annotations={annotations} worldId={worldId} entryId={state.stored?.id} fields={state.module?.fields ?? []} />
      </section>
    </div>
  );
}
