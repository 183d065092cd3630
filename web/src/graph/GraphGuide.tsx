// The guide dialog of the relation graph page: how to read and steer the drawing.
import { Button, Modal } from 'antd';
import { useState } from 'react';

export function GraphGuide() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>使用指南</Button>
      <Modal open={open} title="关系图谱使用指南" footer={null} onCancel={() => setOpen(false)}>
        <ul className="lk-graph-guide">
          <li>图谱由条目编辑页里记录的关系和“所属势力”等条目引用字段共同组成，字段引用以虚线表示。</li>
          <li>点击节点查看详情；拖动节点可以临时调整位置，“重置布局”会恢复默认排列。</li>
          <li>拖动空白处可以平移画布，滚动鼠标滚轮可以缩放。</li>
          <li>条目很多时，“重点”和“均衡”会暂时收起关联较少的节点；切换到“完整”可以看到全部。</li>
          <li>“关系树”以一个中心条目展开它的全部关系，适合逐条阅读。</li>
        </ul>
      </Modal>
    </>
  );
}
