// The entry's annotations as a list: where each sits, its kind, its status and its content, with the
// buttons that complete, reopen or delete it.
import { Button, Tag } from 'antd';
import type { Annotation } from '../../../store/records';
import { kindLabel, positionLabel, statusLabel } from './annotationLabels';
import type { AnnotationFilter } from './EntryAnnotationStore';
import { confirmPanel } from './panelDialogs';

interface Props {
  items: Annotation[];
  filter: AnnotationFilter;
  busy: boolean;
  fieldLabels: ReadonlyMap<string, string>;
  onStatus: (id: string, status: 'open' | 'resolved') => void;
  onDelete: (id: string) => void;
}

export function AnnotationList({ items, filter, busy, fieldLabels, onStatus, onDelete }: Props) {
  if (items.length === 0) {
    return (
      <p className="lk-muted">
        {filter === 'open' ? '当前设定还没有未处理批注。需要查看已完成批注时，可以切换到“全部”。' : '当前设定还没有批注。'}
      </p>
    );
  }
  const remove = (id: string) => {
    if (confirmPanel('删除这条批注后不可恢复。确认删除吗？')) onDelete(id);
  };
  return (
    <ul className="lk-annotation-list">
      {items.map((a) => {
        const open = a.status === 'open';
        return (
          <li key={a.id} className="lk-annotation-item" data-annotation-status={open ? 'open' : 'resolved'}>
            <div className="lk-annotation-meta">
              <span className="lk-annotation-position">{positionLabel(a, fieldLabels)}</span>
              <Tag>{kindLabel(a.kind)}</Tag>
              <Tag color={open ? 'orange' : 'green'}>{statusLabel(a.status)}</Tag>
            </div>
            <p className="lk-annotation-content">{a.content}</p>
            <div className="lk-annotation-actions">
              <Button size="small" disabled={busy} onClick={() => onStatus(a.id, open ? 'resolved' : 'open')}>
                {open ? '完成' : '重新打开'}
              </Button>
              <Button size="small" danger disabled={busy} onClick={() => remove(a.id)}>
                删除
              </Button>
            </div>
          </li>
        );
      })}
    </ul>
  );
}
