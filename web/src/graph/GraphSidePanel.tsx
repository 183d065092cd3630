// The side panel: the selected node's summary, its three figures and its relations read from it.
import { Button, Empty, Tag } from 'antd';
import { GraphReadings } from './GraphReadings';
import type { GraphSidePanel as Panel } from './relationGraphTypes';

interface Props {
  panel: Panel | null;
  onOpen(entryId: string): void;
}

export function GraphSidePanel({ panel, onOpen }: Props) {
  if (!panel) {
    return (
      <aside className="lk-graph-side" aria-label="当前节点">
        <Empty description={false} image={Empty.PRESENTED_IMAGE_SIMPLE} />
        <h3>点击一个节点查看详情</h3>
        <p className="lk-muted">可以查看条目简介、所属模块、入向/出向关系，并快速打开对应条目。</p>
      </aside>
    );
  }
  return (
    <aside className="lk-graph-side" aria-label="当前节点">
      <span className="lk-muted">当前节点</span>
      <h3>{panel.title}</h3>
      <Tag className={`lk-tone-tag lk-tone-${panel.tone}`}>{panel.moduleName}</Tag>
      <p>{panel.summary}</p>
      <div className="lk-graph-figures">
        {panel.figures.map((f) => (
          <div key={f.key} data-figure={f.key}>
            <strong>{String(f.value)}</strong>
            <span>{f.label}</span>
          </div>
        ))}
      </div>
      <Button type="primary" onClick={() => onOpen(panel.entryId)}>
        打开条目
      </Button>
      <h4>相关关系</h4>
      <GraphReadings groups={panel.groups} onOpen={onOpen} />
    </aside>
  );
}
