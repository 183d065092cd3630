// The entry import's progress line, shown only when a step takes longer than a moment.
import { Progress } from 'antd';
import { useEffect, useState } from 'react';
import { stagePercent, stageText, type EntryImportStage } from './entryImportText';

const SHOW_AFTER_MS = 400;

export function ImportProgressLine({ stage }: { stage?: EntryImportStage }) {
  const [shown, setShown] = useState(false);
  const active = stage !== undefined;
  useEffect(() => {
    setShown(false);
    if (!active) return;
    const timer = window.setTimeout(() => setShown(true), SHOW_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, [active]);
  if (!stage || !shown) return null;
  const percent = stagePercent(stage);
  return (
    <div className="lk-transfer-status" role="status" data-testid="entry-import-status">
      <span>{stageText(stage)}</span>
      {percent !== undefined && <Progress percent={percent} size="small" />}
    </div>
  );
}
