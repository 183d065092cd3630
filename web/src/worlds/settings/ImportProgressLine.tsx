// The entry import's progress line, shown only when a step takes longer than a moment.
import { Progress } from 'antd';
import { useShownAfterAMoment } from '../../exchange/useShownAfterAMoment';
import { stagePercent, stageText, type EntryImportStage } from './entryImportText';

export function ImportProgressLine({ stage }: { stage?: EntryImportStage }) {
  const shown = useShownAfterAMoment(stage !== undefined);
  if (!stage || !shown) return null;
  const percent = stagePercent(stage);
  return (
    <div className="lk-transfer-status" role="status" data-testid="entry-import-status">
      <span>{stageText(stage)}</span>
      {percent !== undefined && <Progress percent={percent} size="small" />}
    </div>
  );
}
