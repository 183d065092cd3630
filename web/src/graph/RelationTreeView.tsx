// The relation tree reading mode: one centre entry and its relations as branches by category.
import { Button, Empty, Tag } from 'antd';
import { GraphReadings } from './GraphReadings';
import type { GraphTree } from './relationGraphTypes';

interface Props {
  tree: GraphTree;
  onOpen(entryId: string): void;
  onCenter(entryId: string): void;
}

export function RelationTreeView({ tree, onOpen, onCenter }: Props) {
  return (
    <div className="lk-graph-tree">
      <div className="lk-graph-tree-center">
        <Tag className={`lk-tone-tag lk-tone-${tree.tone}`}>{tree.moduleName}</Tag>
        <h3>{tree.title}</h3>
        <p className="lk-muted">{tree.line}</p>
        <Button onClick={() => onOpen(tree.centerId)}>打开中心条目</Button>
      </div>
      {tree.empty ? (
        <Empty description={false} image={Empty.PRESENTED_IMAGE_SIMPLE}>
          <h4>当前中心节点没有关系</h4>
          <p className="lk-muted">可以选择其他节点，或回到条目编辑页补充关系。</p>
        </Empty>
      ) : (
        <GraphReadings groups={tree.groups} onOpen={onOpen} onCenter={onCenter} />
      )}
    </div>
  );
}
