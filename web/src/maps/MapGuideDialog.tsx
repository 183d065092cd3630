// The "世界地图使用指南" dialog: what a map is for and how to draw, bind, save and export.
import { Button, Modal } from 'antd';
import { useState } from 'react';

const STEPS = [
  '上传一张 PNG / JPG / WEBP 底图（15MB 以内）即可新建地图，底图会保存在当前世界里。',
  '在编辑页选择图层，再用“点位”“路线”“区域”在底图上点击绘制；路线至少 2 个点，区域至少 3 个点。',
  '保存元素时可以选择类型并绑定世界观条目，之后在详情里可以直接打开绑定条目。',
  '图层可以隐藏、锁定、新建和删除；隐藏或锁定的图层不能绘制。',
  '按住 Ctrl + 鼠标滚轮缩放，用“选择/拖拽”拖动视图；视图会自动保存。',
  '“导出地图备份”保存结构和标注（不含图片），“导出地图成品图”生成带标注的 PNG 图片。',
];

export function MapGuideButton() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>使用指南</Button>
      <Modal open={open} title="世界地图使用指南" footer={null} onCancel={() => setOpen(false)}>
        <ol style={{ paddingLeft: 20, lineHeight: 1.8 }}>
          {STEPS.map((s) => <li key={s}>{s}</li>)}
        </ol>
      </Modal>
    </>
  );
}
