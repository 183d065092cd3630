// "职业与身份": career records are relation drafts of the type "职业/身份记录" to a faction-like entry,
// added from a tree of such entries with a name, a term and a note, listed in the core's order.
import { Button, Input, Select, TreeSelect } from 'antd';
import { useEffect, useMemo, useState } from 'react';
import { relationPanel, relationTypeCatalog } from '../../../api';
import type { RelationTypeDefinition } from '../../../graph/types';
import type { EntryEditorStore } from '../EntryEditorStore';
import { useChangeRevision } from './changeRevision';
import { careerTreeData, chosenCareerLabel, moduleKeys } from './careerTree';
import type { StatusOption } from './panelData';
import type { CareerRow, CareerTargets } from './types';

const CAREER_TYPE = '职业/身份记录';
const EMPTY_FORM = { roleName: '', termStatus: 'current', termStartText: '', termEndText: '', note: '' };
const CHANGES = ['entry', 'module', 'tree'] as const;

interface Props {
  store: EntryEditorStore;
  worldId: string;
  entryId: string;
  statuses: StatusOption[];
  rows: CareerRow[];
  onCatalog: (catalog: RelationTypeDefinition[]) => void;
  /** For a stored entry: the career annotations' count and the "批注" button's action. */
  annotate?: { count: number; onAnnotate: () => void };
}

export function CareerSection({ store, worldId, entryId, statuses, rows, onCatalog, annotate }: Props) {
  const [targets, setTargets] = useState<CareerTargets | null>(null);
  const [target, setTarget] = useState('');
  const [form, setForm] = useState(EMPTY_FORM);
  const tree = useMemo(() => careerTreeData(targets), [targets]);
  const canAdd = Boolean(target.trim() && form.roleName.trim());
  // The tree follows entries, modules and folders changed elsewhere.
  const revision = useChangeRevision(worldId, CHANGES);

  useEffect(() => {
    let live = true;
    relationPanel
      .careerTargets({ worldId, entryId })
      .then((t) => live && setTargets(t))
      .catch((error: unknown) => console.warn('[CareerSection] targets failed:', error));
    return () => {
      live = false;
    };
  }, [worldId, entryId, revision]);

  const text = (key: keyof typeof EMPTY_FORM) => ({
    value: form[key],
    maxLength: key === 'note' ? 2000 : 200,
    onChange: (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: e.target.value })),
  });

  const add = async () => {
    if (!canAdd) return;
    const added = await store.addOutgoingRelation({
      toEntryId: target, relationType: CAREER_TYPE, relationTypeCategory: 'faction', ...form,
    });
    if (!added) return;
    setTarget('');
    setForm(EMPTY_FORM);
    try {
      onCatalog(await relationTypeCatalog.ensure({ worldId, name: CAREER_TYPE, category: 'faction' }));
    } catch (error) {
      console.warn('[CareerSection] ensure failed:', error);
    }
  };

  return (
    <div className="lk-relation-block" aria-label="职业与身份">
      <div className="lk-career-head">
        <h3>职业与身份</h3>
        {annotate && (
          <Button size="small" type="text" className="lk-career-annotate" onClick={annotate.onAnnotate}>
            {`批注 ${annotate.count}`}
          </Button>
        )}
      </div>
      {targets?.emptyText ? (
        <p className="lk-muted">{targets.emptyText}</p>
      ) : (
        <div className="lk-relation-form">
          <TreeSelect
            aria-label="职业或身份条目"
            className="lk-career-picker"
            placeholder="选择职业 / 身份 / 势力 / 组织条目"
            treeData={tree}
            treeDefaultExpandedKeys={moduleKeys(tree)}
            value={target || undefined}
            onChange={(v: string) => setTarget(v ?? '')}
            allowClear
          />
          {target && <p className="lk-relation-chosen">{chosenCareerLabel(tree, target)}</p>}
          {targets?.truncatedNotice && <p className="lk-muted">{targets.truncatedNotice}</p>}
          <div className="lk-relation-grid">
            <Input aria-label="身份名称" placeholder="身份名称，如：骑士团副团长 / 第三环术士" {...text('roleName')} />
            <Select
              aria-label="身份状态"
              value={form.termStatus}
              options={statuses.map((s) => ({ value: s.value, label: s.label, title: s.description }))}
              onChange={(v: string) => setForm((f) => ({ ...f, termStatus: v }))}
            />
            <Input aria-label="开始时间" placeholder="开始时间（可选）" {...text('termStartText')} />
            <Input aria-label="结束时间" placeholder="结束时间（可选，现任可留空）" {...text('termEndText')} />
          </div>
          <Input.TextArea aria-label="身份备注" placeholder="备注（可选）" autoSize={{ minRows: 1, maxRows: 4 }} {...text('note')} />
          <Button type="primary" disabled={!canAdd} onClick={() => void add()}>
            新增身份
          </Button>
        </div>
      )}
      {rows.length === 0 ? (
        <p className="lk-muted">
          {' 还没有记录职业或身份。若当前设定不是人物，也可以把这里当作“某个地点 / 组织当前身份状态”的轻量记录入口。 '}
        </p>
      ) : (
        <ul className="lk-relation-list" aria-label="职业与身份记录">
          {rows.map((row) => (
            <li key={row.id} className="lk-relation-item">
              <div className="lk-relation-item-body">
                <strong>{row.roleName}</strong>
                <div className="lk-muted">{row.targetLine}</div>
                <div className="lk-muted">{row.metaLine}</div>
                {row.note && <div className="lk-relation-note">{row.note}</div>}
              </div>
              <div className="lk-relation-item-actions">
                <Button size="small" type="text" danger onClick={() => store.removeOutgoingRelation(row.id)}>
                  移除
                </Button>
              </div>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
