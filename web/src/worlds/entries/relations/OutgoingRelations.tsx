// "我关联了谁": the form that adds a relation draft (target, type, role labels, term, note) and the
// list of the entry's non-career drafts with their readings, removable one by one or in a batch.
// Drafts change only the editing state; the catalogue learns a new type at once.
import { Button, Input, Select } from 'antd';
import { useState } from 'react';
import { relationTypeCatalog } from '../../../api';
import type { RelationCategory, RelationCategoryOption, RelationTypeDefinition } from '../../../graph/types';
import { DialogService } from '../../../store/dialogService';
import { useNotices } from '../../modules/notices';
import type { EntryEditorStore } from '../EntryEditorStore';
import { BatchBar, useBatchSelection } from './BatchBar';
import type { StatusOption } from './panelData';
import { ReadingRow } from './ReadingRow';
import { RelationTypePicker, translatedLines } from './RelationTypePicker';
import { TargetChooser } from './TargetChooser';
import { useTypeChoice } from './typeChoice';
import type { OutgoingRow } from './types';

interface Props {
  store: EntryEditorStore;
  worldId: string;
  entryId: string;
  catalog: RelationTypeDefinition[] | null;
  onCatalog: (catalog: RelationTypeDefinition[]) => void;
  categories: RelationCategoryOption[];
  statuses: StatusOption[];
  rows: OutgoingRow[];
  drafts: Record<string, unknown>[];
  incoming: Record<string, unknown>[];
}

const EMPTY_FORM = { fromRoleLabel: '', toRoleLabel: '', roleName: '', termStatus: 'unknown', termStartText: '', termEndText: '', note: '' };

export function OutgoingRelations({ store, worldId, entryId, catalog, onCatalog, categories, statuses, rows, drafts, incoming }: Props) {
  const notices = useNotices();
  const choice = useTypeChoice(catalog);
  const [target, setTarget] = useState('');
  const [form, setForm] = useState(EMPTY_FORM);
  const batch = useBatchSelection(rows.map((r) => r.id));
  const canAdd = Boolean(target.trim() && choice.type.trim());
  const text = (key: keyof typeof EMPTY_FORM) => ({
    value: form[key],
    maxLength: key === 'note' ? 2000 : 200,
    onChange: (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value })),
  });

  const add = async () => {
    if (!canAdd) return;
    const name = choice.type.trim();
    const added = await store.addOutgoingRelation({ toEntryId: target, relationType: name, relationTypeCategory: choice.category, ...form });
    if (!added) return;
    setTarget('');
    setForm(EMPTY_FORM);
    try {
      const stored = await relationTypeCatalog.ensure({ worldId, name, category: choice.category as RelationCategory });
      onCatalog(stored);
      await choice.reset(stored);
    } catch (error) {
      // The draft stands; saving the entry adds the type to the catalogue as well.
      console.warn('[OutgoingRelations] ensure failed:', error);
      await choice.reset(catalog ?? []);
    }
  };

  const removeTicked = () => {
    const n = batch.ticked.length;
    if (n === 0) {
      notices.warning({ title: '还没有选择关系', description: '先勾选要删除的关系，再点击批量删除。' });
      return;
    }
    if (!DialogService.confirm(translatedLines([`确定删除选中的 ${n} 条关系吗？`, '', '删除后需要点击顶部“保存”才会正式生效。'].join('\n')))) return;
    store.removeOutgoingRelations(batch.ticked);
    batch.exit();
    notices.info({ title: '已批量移除关系', description: `已从当前条目的待保存内容中移除 ${n} 条关系，点击顶部“保存”后生效。` });
  };

  return (
    <div className="lk-relation-block" aria-label="我关联了谁">
      <h3>我关联了谁</h3>
      <div className="lk-relation-form">
        <TargetChooser worldId={worldId} entryId={entryId} value={target} onChange={setTarget} />
        <RelationTypePicker
          worldId={worldId}
          categories={categories}
          choice={choice}
          onCatalog={onCatalog}
          drafts={drafts}
          incoming={incoming}
        />
        <div className="lk-relation-grid">
          <Input aria-label="本设定对目标的称谓" placeholder="本设定对目标的称谓" {...text('fromRoleLabel')} />
          <Input aria-label="目标对本设定的称谓" placeholder="目标对本设定的称谓" {...text('toRoleLabel')} />
          <Input aria-label="职位/身份" placeholder="职位/身份" {...text('roleName')} />
          <Select
            aria-label="任期状态"
            value={form.termStatus}
            options={statuses.map((s) => ({ value: s.value, label: s.label, title: s.description }))}
            onChange={(v: string) => setForm((f) => ({ ...f, termStatus: v }))}
          />
          <Input aria-label="开始时间" placeholder="开始时间（可选）" {...text('termStartText')} />
          <Input aria-label="结束时间" placeholder="结束时间（可选）" {...text('termEndText')} />
        </div>
        <Input.TextArea aria-label="关系备注" placeholder="关系备注（可选）" autoSize={{ minRows: 1, maxRows: 4 }} {...text('note')} />
        <Button type="primary" disabled={!canAdd} onClick={() => void add()}>
          新增关系
        </Button>
      </div>

      <div className="lk-relation-row lk-relation-list-head">
        <strong>{`已关联 ${rows.length} 条`}</strong>
        {!batch.active && rows.length > 0 && <Button size="small" onClick={batch.start}>批量删除</Button>}
      </div>
      {batch.active ? (
        <BatchBar
          ticked={batch.ticked.length}
          total={rows.length}
          counting="relations"
          onAll={batch.all}
          onNone={batch.none}
          onConfirm={removeTicked}
          onExit={batch.exit}
        />
      ) : (
        rows.length > 0 && <p className="lk-muted">需要删除关系时，进入批量删除模式后再勾选。</p>
      )}
      {rows.length === 0 ? (
        <p className="lk-muted">还没有关联其他设定。选择目标和关系类型后点击“新增关系”。</p>
      ) : (
        <ul className="lk-relation-list" aria-label="我的关系">
          {rows.map((row) => (
            <ReadingRow
              key={row.id}
              title={row.targetTitle || '未命名设定'}
              warn={!row.targetKnown}
              badge={row.badge}
              sentence={row.semanticSentence}
                label={row.semanticLabel}
              lines={[row.directionLine, row.typeLine]}
              term={row.termSummary}
              note={row.note}
              ticked={batch.isTicked(row.id)}
              onTick={batch.active ? (on) => batch.tick(row.id, on) : undefined}
              actions={
                !batch.active && (
                  <Button size="small" type="text" danger onClick={() => store.removeOutgoingRelation(row.id)}>
                    移除
                  </Button>
                )
              }
            />
          ))}
        </ul>
      )}
    </div>
  );
}
