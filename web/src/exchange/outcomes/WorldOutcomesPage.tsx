// The world outcomes page "/world/{id}/outcomes" ("世界成果"): what the world can be turned into. The
// world dossier as PDF or Word (the core makes both), the links onward that follow the world's
// feature switches, and the system backup. The counts come from the workspace store's digest, so the
// page never downloads the world's entries.
import { App, Button, Card, Spin } from 'antd';
import { useRef, useState } from 'react';
import { Link, useParams } from 'react-router';
import { fetchWordDocument, preparePrintPage } from '../../api/readableDocuments';
import { downloadBlob } from '../../store/downloads';
import { useWorkspaceState } from '../../worlds/workspaceView';
import { BackupSection } from '../BackupSection';
import { isMobileExportEnvironment, openPdfPrintPage } from './documentExport';
import './outcomes.css';

type DocumentKind = 'pdf' | 'word';

interface LinkCard {
  key: string;
  title: string;
  description: string;
  to: string;
  label: string;
}

export function WorldOutcomesPage() {
  const { worldId = '' } = useParams();
  const { notification } = App.useApp();
  const state = useWorkspaceState();
  // One document at a time: a click while either export runs is ignored.
  const running = useRef(false);
  const [busy, setBusy] = useState<DocumentKind>();

  const current = state.worldId === worldId ? state : undefined;
  if (current?.error === 'WORLD_NOT_FOUND') {
    return (
      <div className="lk-outcomes lk-outcomes-state" data-testid="outcomes-missing">
        未找到世界
      </div>
    );
  }
  if (!current?.world || !current.derived) {
    return (
      <div className="lk-outcomes lk-outcomes-state" data-testid="outcomes-loading">
        <Spin />
        <span>正在整理可用成果</span>
      </div>
    );
  }

  const derived = current.derived;
  const entryCount = derived.entryCount;
  const relationCount = derived.relationCount;
  const hasEntries = entryCount > 0;
  // A switch the world does not know counts as on, as in the navigation.
  const enabled = (key: string) => derived.features[key] ?? true;
  const base = `/world/${encodeURIComponent(worldId)}`;
  const settings = `${base}/settings`;

  const exportDocument = async (kind: DocumentKind) => {
    if (running.current) return;
    running.current = true;
    setBusy(kind);
    try {
      if (kind === 'word') {
        const file = await fetchWordDocument(worldId);
        downloadBlob(file.blob, file.fileName);
      } else {
        const ticket = await preparePrintPage(worldId, isMobileExportEnvironment());
        await openPdfPrintPage(ticket);
      }
      notification.success({
        message: '世界档案已生成',
        description: kind === 'word' ? '已生成可继续编辑的 Word 文档。' : '已打开可保存为 PDF 的阅读页面。',
      });
    } catch (error) {
      console.error('[WorldOutputService] readable document export failed:', error);
      notification.error({ message: '导出失败', description: '世界档案暂时无法生成，请刷新页面后重试。' });
    } finally {
      running.current = false;
      setBusy(undefined);
    }
  };

  const links: LinkCard[] = [
    enabled('timeline')
      ? { key: 'timeline', title: '世界编年史', description: '按时间顺序查看事件、人物经历和重要设定。', to: `${base}/timeline`, label: '进入时间线' }
      : { key: 'timeline', title: '世界编年史', description: '按时间顺序查看事件、人物经历和重要设定。', to: settings, label: '先打开时间线' },
    enabled('writing')
      ? { key: 'writing', title: '写作上下文', description: '把整理好的设定变成写作时可直接参考的上下文。', to: `${base}/writing`, label: '生成写作上下文' }
      : { key: 'writing', title: '写作上下文', description: '把整理好的设定变成写作时可直接参考的上下文。', to: settings, label: '先打开写作辅助' },
    enabled('consistency')
      ? { key: 'consistency', title: '导出前检查', description: '导出或分享前，先找出冲突、缺失和失效的引用。', to: `${base}/consistency`, label: '检查当前世界' }
      : { key: 'consistency', title: '导出前检查', description: '导出或分享前，先找出冲突、缺失和失效的引用。', to: settings, label: '先打开设定检查' },
    {
      key: 'share',
      title: '受控展示与共创任务',
      description: '挑选愿意公开的内容，和合作者一起完善世界。',
      to: `/app/share?${new URLSearchParams({ worldId })}`,
      label: '整理分享内容',
    },
  ];

  return (
    <div className="lk-outcomes" data-testid="world-outcomes">
      <header className="lk-outcomes-head">
        <h1>世界成果</h1>
        <p className="lk-outcomes-summary">
          <span data-testid="outcomes-entry-count">{`${entryCount} 项设定`}</span>
          <span data-testid="outcomes-relation-count">{`${relationCount} 条关系`}</span>
        </p>
      </header>

      {!hasEntries && (
        <Card className="lk-outcomes-empty" data-testid="outcomes-empty">
          <strong>先保存一项真实设定</strong>
          <p>世界档案会整理已经保存的设定、关系和时间线；有了第一项设定，这里的导出就可以使用了。</p>
          <Link to={`${base}/first-role`}>创建第一位角色</Link>
        </Card>
      )}

      <section className="lk-outcomes-grid">
        <Card className="lk-outcomes-card lk-outcomes-dossier" title="世界档案" data-testid="outcomes-dossier">
          <p>把整个世界整理成一份可阅读的文档：时间线、各分类的设定、时代、节日、关系和地图索引。</p>
          <div className="lk-outcomes-actions">
            <Button
              type="primary"
              loading={busy === 'pdf'}
              disabled={!hasEntries}
              onClick={() => void exportDocument('pdf')}
              data-testid="outcomes-export-pdf"
            >
              导出 PDF
            </Button>
            <Button
              loading={busy === 'word'}
              disabled={!hasEntries}
              onClick={() => void exportDocument('word')}
              data-testid="outcomes-export-word"
            >
              导出 Word
            </Button>
          </div>
        </Card>
        {links.map((card) => (
          <Card key={card.key} className="lk-outcomes-card" title={card.title} data-card={card.key}>
            <p>{card.description}</p>
            <Link to={card.to}>{card.label}</Link>
          </Card>
        ))}
      </section>

      <section className="lk-outcomes-backup" data-testid="outcomes-backup">
        <BackupSection worldId={worldId} />
        <Link to={settings}>管理功能与数据</Link>
      </section>
    </div>
  );
}
