// A content page: a heading and a few paragraphs, in the page's shell.
import { Card, Typography } from 'antd';
import { contentPages, type ContentPageId } from './contentPages';

export function ContentArticle({ pageId }: { pageId: ContentPageId }) {
  const page = contentPages[pageId];
  return (
    <Card className="lk-content-article" style={{ maxWidth: 760, margin: '32px auto' }}>
      <Typography.Title level={2}>{page.heading.zh}</Typography.Title>
      {page.paragraphs.map((p) => (
        <Typography.Paragraph key={p.zh}>{p.zh}</Typography.Paragraph>
      ))}
    </Card>
  );
}
