// Choosing the type of a new relation: the category, the type from the catalogue (or typed after
// "+ 新建关系类型"), quick buttons for the first 8, and the batch removal of types from the choices,
// which only disables them in the catalogue: relations keep their types.
import { Button, Checkbox, Input, Select } from 'antd';
import { useState } from 'react';
import { relationPanel, relationTypeCatalog } from '../../../api';
import type { RelationCategoryOption, RelationTypeDefinition } from '../../../graph/types';
import { DialogService } from '../../../store/dialogService';
import { languageService } from '../../../shell/language/languageService';
import { useNotices } from '../../modules/notices';
import { BatchBar } from './BatchBar';
import type { useTypeChoice } from './typeChoice';

const CUSTOM = '__custom__';
const keyOf = (name: string) => name.trim().toLowerCase();

interface Props {
  worldId: string;
  categories: RelationCategoryOption[];
  choice: ReturnType<typeof useTypeChoice>;
  onCatalog: (catalog: RelationTypeDefinition[]) => void;
  /** The entry's drafts and incoming relations, whose types the pruning question counts. */
  drafts: Record<string, unknown>[];
  incoming: Record<string, unknown>[];
}

/** A message of several lines in the interface language, line by line. */
export function translatedLines(message: string): string {
  return message
    .split('\n')
    .map((line) => languageService.translate(line))
    .join('\n');
}

export function RelationTypePicker({ worldId, categories, choice, onCatalog, drafts, incoming }: Props) {
  const notices = useNotices();
  const [pruning, setPruning] = useState(false);
  const [ticked, setTicked] = useState<string[]>([]);
  const names = choice.options.map((o) => o.name);

  const chooseCategory = (next: string) => {
    setTicked([]);
    void choice.chooseCategory(next);
  };

  const prune = async () => {
    if (ticked.length === 0) {
      notices.warning({ title: '还没有选择关系类型', description: '先勾选要删除的关系类型，再点击批量删除。' });
      return;
    }
    const question = await relationPanel.pruneConfirmation({ selectedTypes: ticked, entryDrafts: drafts, incoming });
    if (!question || !DialogService.confirm(translatedLines(question))) return;
    try {
      const catalog = await relationTypeCatalog.disable({ worldId, names: ticked });
      onCatalog(catalog);
      const removed = new Set(ticked.map(keyOf));
      if (removed.has(keyOf(choice.type)) && choice.mode === 'select') await choice.reset(catalog);
      setPruning(false);
      setTicked([]);
      notices.success({
        title: '已批量删除可选关系',
        description: `已从当前可选关系中移除 ${removed.size} 个关系类型，已创建的关系记录不受影响。`,
      });
    } catch (error) {
      console.warn('[RelationTypes] disable failed:', error);
      notices.error({ title: '删除失败', description: '关系类型没有删除成功，请稍后重试。', duration: 3.2 });
    }
  };

  return (
    <div className="lk-relation-types">
      <div className="lk-relation-row">
        <Select
          aria-label="关系分类"
          className="lk-relation-category"
          value={choice.category}
          options={categories.map((c) => ({ value: c.key, label: c.label }))}
          onChange={chooseCategory}
        />
        {choice.mode === 'select' ? (
          <Select
            aria-label="关系类型"
            className="lk-relation-type"
            value={choice.type || undefined}
            placeholder="选择关系类型"
            options={[...names.map((n) => ({ value: n, label: n })), { value: CUSTOM, label: '+ 新建关系类型' }]}
            onChange={(v: string) => (v === CUSTOM ? choice.enterCustom() : choice.chooseType(v))}
          />
        ) : (
          <Input
            aria-label="新的关系类型"
            className="lk-relation-type"
            placeholder="输入新的关系类型，例如：守护 / 供奉 / 贸易往来"
            value={choice.type}
            maxLength={200}
            onChange={(e) => choice.typeText(e.target.value)}
          />
        )}
        {choice.mode === 'custom' && names.length > 0 && (
          <Button onClick={() => choice.chooseType(names[0])}>从列表选择</Button>
        )}
        {!pruning && names.length > 0 && <Button onClick={() => setPruning(true)}>批量删除</Button>}
      </div>
      {choice.quick.length > 0 && (
        <div className="lk-relation-chips" aria-label="常用关系">
          {choice.quick.map((q) => (
            <Button
              key={q.id}
              size="small"
              type={choice.mode === 'select' && choice.type === q.name ? 'primary' : 'default'}
              onClick={() => choice.chooseType(q.name)}
            >
              {q.name}
            </Button>
          ))}
        </div>
      )}
      {pruning && (
        <div className="lk-relation-batch" aria-label="批量删除可选关系">
          <BatchBar
            ticked={ticked.length}
            total={names.length}
            counting="types"
            onAll={() => setTicked(names)}
            onNone={() => setTicked([])}
            onConfirm={() => void prune()}
            onExit={() => {
              setPruning(false);
              setTicked([]);
            }}
          />
          <Checkbox.Group value={ticked} options={names.map((n) => ({ value: n, label: n }))} onChange={(v) => setTicked(v as string[])} />
        </div>
      )}
    </div>
  );
}
