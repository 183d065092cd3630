// The check page's short guide: three example cases and four working tips.
const CASES = [
  {
    title: '严重问题：引用断链',
    text: '关系、地图对象或引用字段仍指向已经删除的条目，跳转和导出都会失效，应优先处理。',
  },
  {
    title: '警告问题：时间顺序可疑',
    text: '角色的出生晚于其参与的事件，或死亡早于之后的事件；如果是回忆或复活设定，可以标记已确认。',
  },
  {
    title: '建议问题：简介或字段缺失',
    text: '条目没有简介、地点还没上图，不影响使用，但补齐后列表、搜索和导出更易读。',
  },
];

const TIPS = [
  '先处理严重问题，再看警告，最后按需补充建议项。',
  '刻意为之的设定可以标记已确认，之后的检查会把它放进“已忽略”。',
  '重复条目的成员变化后，已确认的问题会重新出现，方便再次核对。',
  '导出或分享前运行一次检查，可以避免读者看到失效的引用。',
];

export function ConsistencyGuide() {
  return (
    <section className="lk-consistency-guide">
      <h2>检查说明</h2>
      <div className="lk-consistency-guide-cases">
        {CASES.map((c) => (
          <article key={c.title}>
            <strong>{c.title}</strong>
            <p className="lk-muted">{c.text}</p>
          </article>
        ))}
      </div>
      <ul>
        {TIPS.map((t) => (
          <li key={t}>{t}</li>
        ))}
      </ul>
    </section>
  );
}
