// "整理资料": the selection of displayed entries and what is done to all of them at once — add or
// remove a tag, file them in a folder of the active module, delete them.
import { Button, Checkbox, Input, Select } from 'antd';
import { UNCATEGORIZED } from './entryListActions';
import type { EntryListPage } from './types';

export interface BatchPanelProps {
  page: EntryListPage;
  selectedCount: number;
  allSelected: boolean;
  busy: boolean;
  tag: string;
  folder: string;
  onTag(tag: string): void;
  onFolder(folder: string): void;
  onSelectAll(on: boolean): void;
  onClear(): void;
  onAddTag(): void;
  onRemoveTag(): void;
  onMove(): void;
  onDelete(): void;
}

export function EntryBatchPanel(props: BatchPanelProps) {
  const { page, selectedCount } = props;
  const moduleId = page.state.moduleId;
  const folderOptions = [
    { value: '', label: '选择分类' },
    { value: UNCATEGORIZED, label: '移出分类，放到未归类' },
    ...page.folderChoices.map((c) => ({ value: c.id, label: c.label })),
  ];
  return (
    <section className="lk-entry-batch" aria-label="整理资料">
      <div className="lk-entry-batch-line">
        <Checkbox
          checked={props.allSelected}
          indeterminate={selectedCount > 0 && !props.allSelected}
          disabled={page.total === 0}
          onChange={(e) => props.onSelectAll(e.target.checked)}
        >
          选择当前结果
        </Checkbox>
        <span>{`已选择 ${selectedCount} 条；这里只做批量归类、标签和顺序整理，不改变设定的分类类型。`}</span>
        <Button size="small" disabled={selectedCount === 0} onClick={props.onClear}>
          清空选择
        </Button>
      </div>
      <div className="lk-entry-batch-line">
        <Input
          className="lk-entry-batch-tag"
          value={props.tag}
          placeholder="例如：待细化 / 海洋生物 / 核心设定"
          aria-label="标签"
          onChange={(e) => props.onTag(e.target.value)}
          onPressEnter={props.onAddTag}
        />
        <Button disabled={props.busy} onClick={props.onAddTag}>
          添加标签
        </Button>
        <Button disabled={props.busy} onClick={props.onRemoveTag}>
          移除标签
        </Button>
      </div>
      <div className="lk-entry-batch-line">
        {!moduleId ? (
          <span className="lk-muted">分类目录只在“选中某个分类”后使用；跨分类整理建议先用标签，避免把不同资料卡强行互相转换。</span>
        ) : page.folderChoices.length === 0 ? (
          <span className="lk-muted">当前分类还没有分类目录。可以切到“树形”浏览方式，先新增分类，再回来批量移动。</span>
        ) : null}
        {moduleId && (
          <>
            <Select
              className="lk-entry-batch-folder"
              value={props.folder}
              options={folderOptions}
              onChange={props.onFolder}
              aria-label="移动到分类"
              popupMatchSelectWidth={false}
            />
            <Button disabled={props.busy || !props.folder} onClick={props.onMove}>
              移动到分类
            </Button>
          </>
        )}
        <Button danger disabled={props.busy || selectedCount === 0} onClick={props.onDelete}>
          删除所选
        </Button>
      </div>
    </section>
  );
}
