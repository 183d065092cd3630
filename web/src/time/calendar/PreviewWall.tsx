// The preview wall beside the editor: the nine cards the core words from the draft, the static card of
// module bindings, and the guide dialog behind the help button.
import { Alert, Button, Modal } from 'antd';
import { useState } from 'react';
import { splitMessages } from './calendarEditing';
import type { PreviewCard } from './types';

const BINDINGS = ['事件.发生时间', '人物.出生/死亡', '王朝.存在期间', '组织.成立时间', '地点.建城时间', '物品.铸造年代'];

/** The checks' notes list the remaining messages joined by "；": one line each, so each reads on its own. */
function Lines({ text, className, split }: { text: string; className: string; split: boolean }) {
  const lines = split ? splitMessages(text) : text ? [text] : [];
  if (lines.length === 0) return null;
  return (
    <div className={className}>
      {lines.map((line, i) => (
        <p key={i}>{line}</p>
      ))}
    </div>
  );
}

export function PreviewWall({ cards, failed }: { cards: PreviewCard[]; failed: boolean }) {
  return (
    <aside className="lk-calendar-wall" aria-label="历法预览">
      {failed && (
        <Alert className="lk-calendar-card-wide" type="warning" showIcon message="预览没能跟上最近的修改，请检查填写的数字是否过大。" />
      )}
      {cards.map((c) => (
        <article key={c.key} className="lk-calendar-card" data-card={c.key} data-tone={c.tone}>
          <span className="lk-calendar-eyebrow">{c.eyebrow}</span>
          <h3>{c.title}</h3>
          <Lines className="lk-calendar-card-body" text={c.body} split={false} />
          <Lines className="lk-calendar-card-note" text={c.note} split={c.tone === 'danger'} />
        </article>
      ))}
      <article className="lk-calendar-card lk-calendar-card-wide" data-card="bindings" data-tone="neutral">
        <span className="lk-calendar-eyebrow">模块联动</span>
        <h3>自定义模块绑定</h3>
        <p>在分类中添加“世界日期”或“世界日期范围”填写项，任何设定都能按这套历法记录时间。例如：</p>
        <ul className="lk-calendar-bindings">
          {BINDINGS.map((b) => (
            <li key={b}>{b}</li>
          ))}
        </ul>
      </article>
    </aside>
  );
}

export function CalendarGuide() {
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button onClick={() => setOpen(true)}>使用指南</Button>
      <Modal title="历法模块使用指南" open={open} onCancel={() => setOpen(false)} footer={null} width={640}>
        <div className="lk-calendar-guide">
          <h4>1. 先定规则</h4>
          <p>为制度命名，设定每周天数、每个月的名称与天数，以及是否每隔几年增加一个闰日。右侧预览会随时说明这套规则的效果。</p>
          <h4>2. 保存规则</h4>
          <p>还没有任何条目使用这套制度时，可以直接“保存规则”覆盖它。</p>
          <h4>3. 用改制保留历史</h4>
          <p>一旦有条目日期引用了当前制度，结构性修改要通过“创建历法改制”：旧制度在生效日前一天结束并保留，新制度从生效日开始，系统还会在“历法改制”分类中记下一条改制事件。</p>
          <h4>4. 节日与纪念日</h4>
          <p>节日按月份和日期记录，可以每年重复，也可以只发生一次。勾选“显示到时间线”后会出现在时间线上。节日与规则分开保存。</p>
          <h4>5. 内部日序号</h4>
          <p>每个日期都对应一个整数日序号，0 是默认历法 0年 第1月1日。生效日和预览日都用它填写。</p>
        </div>
      </Modal>
    </>
  );
}
