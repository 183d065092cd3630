// The selected setting pack: its path, description and main entry, its actions, the directory preview
// and the collected entries of its subtree, all as the core's view gives them.
import { Button } from 'antd';
import { Link } from 'react-router';
import type { CollectedEntry, CollectionDetail as Detail } from './types';

export interface CollectionDetailActions {
  createChild: () => void;
  rename: () => void;
  editMeta: () => void;
  generate: () => void;
  addEntries: () => void;
  order: () => void;
  remove: () => void;
  removeEntry: (entry: CollectedEntry) => void;
}

export function CollectionDetail({ detail, base, actions }: { detail: Detail; base: string; actions: CollectionDetailActions }) {
  const entryLink = (id: string) => `${base}/entries/${encodeURIComponent(id)}`;
  return (
    <section className="lk-pack-detail" aria-label="设定包详情">
      <header>
        <div>
          <p className="lk-muted lk-pack-path">{detail.path.join(' / ')}</p>
          <h2>{detail.title}</h2>
          <p className="lk-muted">{`${detail.directCount} 个直接条目 · ${detail.totalCount} 个总条目`}</p>
        </div>
        <div className="lk-pack-actions">
          <Button onClick={actions.createChild}>新建子设定包</Button>
          <Button onClick={actions.rename}>改名</Button>
          <Button onClick={actions.editMeta}>设定包说明</Button>
          <Button onClick={actions.generate}>从主条目关系生成</Button>
          <Button type="primary" onClick={actions.addEntries}>
            加入条目
          </Button>
          {detail.children.length >= 2 && <Button onClick={actions.order}>调整顺序</Button>}
          <Button danger onClick={actions.remove}>
            删除
          </Button>
        </div>
      </header>

      <div className="lk-pack-meta">
        <p className={detail.description ? 'lk-pack-description' : 'lk-muted'}>{detail.description || '暂无说明'}</p>
        {detail.mainEntry ? (
          <div className="lk-pack-main">
            <span className="lk-muted">关联主条目</span>
            <strong>{detail.mainEntry.title}</strong>
            <span className="lk-muted">{detail.mainEntry.moduleName}</span>
            <Link to={entryLink(detail.mainEntry.id)}>打开主条目</Link>
            <p className="lk-muted lk-pack-note">关联主条目只是解释这个设定包围绕谁或什么展开，不会被算作设定包里的子条目。</p>
          </div>
        ) : (
          <p className="lk-muted lk-pack-main">未关联主条目。关联后可以从这个条目的已有关系生成候选目录，减少重复整理。</p>
        )}
      </div>

      <h3>目录预览</h3>
      {detail.preview.length <= 1 ? (
        <p className="lk-muted lk-pack-empty">这个设定包还没有内容。点击“加入条目”把已有条目放进来。</p>
      ) : (
        <ul className="lk-pack-preview">
          {detail.preview.map((line) => (
            <li key={line.key} style={{ paddingLeft: line.level * 18 }} data-kind={line.kind}>
              {line.kind === 'folder' && <span aria-hidden>📁</span>}
              <span className="lk-pack-preview-title">{line.title}</span>
              {line.moduleName && <span className="lk-muted">{line.moduleName}</span>}
            </li>
          ))}
        </ul>
      )}
      {detail.previewTotal > detail.preview.length && <p className="lk-muted">目录较长，这里只显示前 500 行。</p>}

      <h3>已收纳条目</h3>
      <p className="lk-muted">这里汇总当前设定包和所有子设定包中的条目。</p>
      <ul className="lk-pack-collected">
        {detail.collected.map((e) => (
          <li key={e.entryId}>
            <strong>{e.title}</strong>
            <span className="lk-muted">{e.moduleName}</span>
            <span className="lk-muted lk-pack-holder">
              <span aria-hidden>📁</span>
              {e.folderTitle}
            </span>
            <Link to={entryLink(e.entryId)}>打开</Link>
            <Button size="small" onClick={() => actions.removeEntry(e)}>
              移出
            </Button>
          </li>
        ))}
      </ul>
      {detail.collectedTotal > detail.collected.length && <p className="lk-muted">条目较多，这里只显示最近编辑的 500 个。</p>}
    </section>
  );
}
