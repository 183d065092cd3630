// The dialog "时间线使用指南": how to read the river and move around it, for a first visit.
import { Button, Modal } from 'antd';
import { useState } from 'react';

const SECTIONS: [string, string][] = [
  ['时间从哪里来', '时间线读取各模块里的世界日期和日期范围字段，以及历法中标记为在时间线显示的节日。每次打开或点击“刷新”都会重新整理时间索引。'],
  ['缩放与移动', '按住 Ctrl 滚动鼠标滚轮，以指针所在的年份为中心缩放；按住 Shift 滚动可左右移动；放大后也可以直接拖动河流。双击河流回到全局。'],
  ['小地图', '河流下方的小地图显示全部年代和记录密度，方框是当前看到的范围；放大后在小地图上按下或拖动即可跳到那里。'],
  ['聚合与收起', '相近的普通事件会合成一个圆形计数，点开可以查看其中的记录；视野很宽时，不分级或较低层级的事件会自动收起，放大后重新出现。'],
  ['时代', '在“时代管理”中创建时代后，它们会作为背景色带出现在河流上方；点击色带即可按该时代筛选。'],
  ['其他视图', '“多线对照”按模块、类型、关联对象或时代分线比较；“编年史”按章节整理，并可导出为文本文档；“卡片列表”逐条列出记录。'],
];

export function TimelineGuide() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>使用指南</Button>
      <Modal title="时间线使用指南" open={open} onCancel={() => setOpen(false)} footer={null} width={640}>
        <div className="lk-timeline-guide">
          {SECTIONS.map(([title, text]) => (
            <section key={title}>
              <h4>{title}</h4>
              <p>{text}</p>
            </section>
          ))}
        </div>
      </Modal>
    </>
  );
}
