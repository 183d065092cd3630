// Who points at this entry: the stored relations from other entries ("反向引用", deleted in a batch at
// once, not at save time) and the reference fields of other entries that name it ("填写项反向引用").
import { Button, Tag } from 'antd';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { entryEditor } from '../../../api';
import { DialogService } from '../../../store/dialogService';
import { useNotices } from '../../modules/notices';
import { entryEditorRoute } from '../routes';
import { BatchBar, useBatchSelection } from './BatchBar';
import { ReadingRow } from './ReadingRow';
import { translatedLines } from './RelationTypePicker';
import type { RelationPanelView } from './types';

interface Props {
  worldId: string;
  /** The stored entry; a new entry has nothing pointing at it yet. */
  entryId: string | undefined;
  view: RelationPanelView;
  onChanged: () => Promise<void>;
}

export function IncomingRelations({ worldId, entryId, view, onChanged }: Props) {
  const notices = useNotices();
  const navigate = useNavigate();
  const rows = view.incoming;
  const batch = useBatchSelection(rows.map((r) => r.id));
  const [busy, setBusy] = useState(false);

  const deleteTicked = async () => {
    const n = batch.ticked.length;
    if (n === 0) {
      notices.warning({ title: '还没有选择反向关系', description: '先勾选要删除的反向关系，再点击批量删除。' });
      return;
    }
    if (!entryId || !DialogService.confirm(translatedLines([`确定删除选中的 ${n} 条反向关系吗？`, '', '这些关系来自其他条目，删除后会立即生效。'].join('\n')))) {
      return;
    }
    setBusy(true);
    try {
      const result = await entryEditor.deleteIncoming({ worldId, entryId, ids: batch.ticked });
      batch.exit();
      await onChanged();
      notices.success({ title: '已批量删除关系', description: `已删除 ${result.relationIds.length} 条反向关系。` });
    } catch (error) {
      console.warn('[IncomingRelations] delete failed:', error);
      notices.error({ title: '删除失败', description: '关系批量删除失败，请刷新后再试。', duration: 3.2 });
    } finally {
      setBusy(false);
    }
  };

  return (
    <>
      <div className="lk-relation-block" aria-label="反向引用">
        <h3>反向引用</h3>
        <p className="lk-muted">谁关联了我</p>
        {rows.length > 0 && (
          <div className="lk-relation-row lk-relation-list-head">
            <strong>{`共 ${view.incomingTotal} 条`}</strong>
            {!batch.active && <Button size="small" onClick={batch.start}>批量删除</Button>}
          </div>
        )}
        {batch.active ? (
          <BatchBar
            ticked={batch.ticked.length}
            total={rows.length}
            counting="relations"
            onAll={batch.all}
            onNone={batch.none}
            onConfirm={() => void (busy ? undefined : deleteTicked())}
            onExit={batch.exit}
          />
        ) : (
          rows.length > 0 && <p className="lk-muted">反向关系来自其他设定。需要删除时，进入批量删除模式后再勾选。</p>
        )}
        {rows.length > 0 && (
          <ul className="lk-relation-list" aria-label="反向关系">
            {rows.map((row) => (
              <ReadingRow
                key={row.id}
                title={row.sourceTitle || '未命名设定'}
                badge={row.badge}
                sentence={row.semanticSentence}
                label={row.semanticLabel}
                lines={[row.directionLine, row.reverseNote, row.typeLine]}
                term={row.termSummary}
                note={row.note}
                ticked={batch.isTicked(row.id)}
                onTick={batch.active ? (on) => batch.tick(row.id, on) : undefined}
              />
            ))}
          </ul>
        )}
      </div>

      <div className="lk-relation-block" aria-label="填写项反向引用">
        <div className="lk-relation-row">
          <h3>填写项反向引用</h3>
          <Tag>{view.fieldLinkCount}</Tag>
        </div>
        <p className="lk-muted">来自“设定引用”填写项，例如人物的“所属势力”指向当前势力。</p>
        {view.fieldLinks.length > 0 && (
          <ul className="lk-relation-list" aria-label="填写项引用列表">
            {view.fieldLinks.map((link) => (
              <li key={link.id} className="lk-relation-item">
                <div className="lk-relation-item-body">
                  <div className="lk-relation-item-head">
                    <Tag>填写项引用</Tag>
                    <strong>{link.sourceTitle || '未命名设定'}</strong>
                    <span className="lk-muted">→ 本设定</span>
                  </div>
                  <div className="lk-relation-sentence">{link.sentence}</div>
                  <div className="lk-muted">{link.moduleLine}</div>
                </div>
                <div className="lk-relation-item-actions">
                  <Button size="small" onClick={() => navigate(entryEditorRoute(worldId, link.sourceEntryId))}>
                    打开来源
                  </Button>
                  <Button size="small" type="link" onClick={() => navigate(link.listUrl)}>
                    查看全部
                  </Button>
                </div>
              </li>
            ))}
          </ul>
        )}
      </div>
      {view.emptyText && <p className="lk-muted lk-relation-empty">{view.emptyText}</p>}
    </>
  );
}
