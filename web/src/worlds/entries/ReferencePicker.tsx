// The editor of an entry reference field: the core's candidates under their module trees with a
// search, the restriction and the hint, what the value names now (with its warnings), removing and
// opening the referenced entries. A click goes through the core, which decides the stored shape.
import { Alert, Button, Input, Tag, Tree } from 'antd';
import { useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { Link } from 'react-router';
import { entryEditor } from '../../api';
import type { FieldDefinition } from '../../store/records';
import type { EntryEditorStore } from './EntryEditorStore';
import { entryKey, pickerTree, type PickerNode } from './referenceTree';
import { entryEditorRoute } from './routes';

interface Props {
  store: EntryEditorStore;
  field: FieldDefinition;
  value: unknown;
}

type Picker = Awaited<ReturnType<typeof entryEditor.referencePicker>>;

/** How long typing in the search box rests before the core is asked. */
export const SEARCH_DELAY_MS = 250;

interface Remembered {
  search: string;
  expanded: string[];
}

// Search texts and opened branches per field, kept for as long as the page's store lives: the field
// cards are rebuilt after a save or a restore, and the picker must not forget what the user opened.
const memory = new WeakMap<EntryEditorStore, Map<string, Remembered>>();

function remembered(store: EntryEditorStore, fieldKey: string): Remembered {
  let fields = memory.get(store);
  if (!fields) memory.set(store, (fields = new Map()));
  let r = fields.get(fieldKey);
  if (!r) fields.set(fieldKey, (r = { search: '', expanded: [] }));
  return r;
}

function useDebounced<T>(value: T, ms: number): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(value), ms);
    return () => clearTimeout(timer);
  }, [value, ms]);
  return settled;
}

export function ReferencePicker({ store, field, value }: Props) {
  const { worldId, module, stored } = useSyncExternalStore(store.subscribe, store.getState);
  const memo = remembered(store, field.key);
  const [search, setSearch] = useState(memo.search);
  const [expanded, setExpanded] = useState<string[]>(memo.expanded);
  const [picker, setPicker] = useState<Picker | undefined>();
  const asked = useDebounced(search.trim(), SEARCH_DELAY_MS);
  // Every field change gives new value objects; the picker asks again only when this value changed.
  const valueText = JSON.stringify(value ?? null);
  const moduleId = module?.id ?? '';
  const entryId = stored?.id ?? '';

  useEffect(() => {
    let live = true;
    entryEditor
      .referencePicker({ worldId, moduleId, fieldKey: field.key, entryId, search: asked, value: JSON.parse(valueText) as unknown })
      .then(
        (p) => live && setPicker(p),
        (e: unknown) => console.warn('[ReferencePicker] picker failed:', e),
      );
    return () => {
      live = false;
    };
  }, [worldId, moduleId, entryId, field.key, asked, valueText]);

  const { nodes, branchKeys } = useMemo(() => pickerTree(picker?.modules ?? []), [picker]);
  const byKey = useMemo(() => {
    const map = new Map<string, PickerNode>();
    const walk = (list: PickerNode[]) => list.forEach((n) => (map.set(n.key, n), walk(n.children ?? [])));
    walk(nodes);
    return map;
  }, [nodes]);

  const typeSearch = (next: string) => {
    setSearch(next);
    memo.search = next;
  };
  const open = (keys: string[]) => {
    setExpanded(keys);
    memo.expanded = keys;
  };
  const toggleBranch = (key: string) => open(expanded.includes(key) ? expanded.filter((k) => k !== key) : [...expanded, key]);
  const choose = (id: string) => void store.chooseReference(field, id);
  const clear = () => void store.setFieldValue(field, picker?.multiple ? [] : '');

  if (!picker) return <p className="lk-muted">正在读取可引用的设定</p>;
  const searching = asked !== '';
  const current = picker.current;
  const label = field.label || field.key;
  return (
    <div className="lk-reference-picker">
      <p className="lk-muted">{picker.restrictionLabel}</p>
      {picker.emptyText ? (
        <p className="lk-muted">{picker.emptyText}</p>
      ) : (
        <>
          <Input
            aria-label={`${label}：搜索`}
            allowClear
            value={search}
            placeholder="搜索标题、简介、备注或标签"
            onChange={(e) => typeSearch(e.target.value)}
          />
          {nodes.length === 0 ? (
            <p className="lk-muted">没有找到符合搜索的设定。</p>
          ) : (
            <Tree<PickerNode>
              className="lk-reference-tree"
              blockNode
              multiple
              treeData={nodes}
              fieldNames={{ key: 'key', title: 'title', children: 'children' }}
              expandedKeys={searching ? branchKeys : expanded}
              selectedKeys={current.map((c) => entryKey(c.id))}
              onExpand={(keys) => !searching && open(keys.map(String))}
              onSelect={(_, info) => {
                const node = byKey.get(String(info.node.key));
                if (!node) return;
                if (node.entryId) choose(node.entryId);
                else if (!searching) toggleBranch(node.key);
              }}
              titleRender={(node) =>
                node.kind === 'entry' ? (
                  <span className="lk-reference-node" data-entry-id={node.entryId}>
                    {node.main && <span aria-label="代表设定">🔖 </span>}
                    {node.title}
                  </span>
                ) : (
                  <span className={`lk-reference-branch lk-reference-${node.kind}`}>{node.title}</span>
                )
              }
            />
          )}
        </>
      )}
      <p className="lk-muted">{picker.hint}</p>
      <div className="lk-reference-current">
        <span>当前引用：</span>
        {current.length === 0 && <span className="lk-muted">未选择</span>}
        {current.map((c) => (
          <span key={c.id} className={`lk-reference-item${c.known && c.allowed ? '' : ' lk-reference-warning'}`} data-ref-id={c.id}>
            <Tag
              color={c.known && c.allowed ? undefined : 'warning'}
              closable={picker.multiple}
              onClose={(e) => {
                e.preventDefault();
                choose(c.id);
              }}
            >
              {`${c.title || '未命名设定'} · ${c.moduleName}`}
            </Tag>
            {picker.multiple &&
              (c.known ? (
                <Link to={entryEditorRoute(worldId, c.id)}>{`打开：${c.title || '未命名设定'}`}</Link>
              ) : (
                <Button size="small" type="link" disabled>{`打开：${c.title}`}</Button>
              ))}
          </span>
        ))}
      </div>
      {!picker.multiple && current.length > 0 && (
        <div className="lk-reference-actions">
          {current[0].known && <Link to={entryEditorRoute(worldId, current[0].id)}>打开引用的设定</Link>}
          <Button size="small" onClick={clear}>
            清除引用
          </Button>
        </div>
      )}
      {picker.multiple && current.length > 1 && (
        <Button size="small" onClick={clear}>
          清除全部引用
        </Button>
      )}
      {picker.warnings.map((w) => (
        <Alert key={w} type="warning" showIcon title={w} />
      ))}
    </div>
  );
}
