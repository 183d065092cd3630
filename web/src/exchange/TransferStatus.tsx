// The progress line of a world package transfer, shown only when it takes longer than a moment.
import { Progress } from 'antd';
import type { TransferProgress } from '../api/worldPackages';
import { percentOf, transferText, type TransferStage } from './transferText';
import { useShownAfterAMoment } from './useShownAfterAMoment';

export function TransferStatus({ stage, progress }: { stage?: TransferStage; progress?: TransferProgress }) {
  const shown = useShownAfterAMoment(stage !== undefined);
  if (!stage || !shown) return null;
  const percent = stage === 'uploading' ? percentOf(progress) : undefined;
  return (
    <div className="lk-transfer-status" role="status" data-testid="transfer-status">
      <span>{transferText(stage, progress)}</span>
      {percent !== undefined && <Progress percent={percent} size="small" />}
    </div>
  );
}
