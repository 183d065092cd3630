// The progress line of a world package transfer, shown only when it takes longer than a moment.
import { Progress } from 'antd';
import { useEffect, useState } from 'react';
import type { TransferProgress } from '../api/worldPackages';
import { percentOf, transferText, type TransferStage } from './transferText';

/** Transfers that end sooner than this never show a progress line. */
const SHOW_AFTER_MS = 400;

export function TransferStatus({ stage, progress }: { stage?: TransferStage; progress?: TransferProgress }) {
  const [shown, setShown] = useState(false);
  const active = stage !== undefined;
  // The delay runs once per transfer, not once per stage of it.
  useEffect(() => {
    setShown(false);
    if (!active) return;
    const timer = window.setTimeout(() => setShown(true), SHOW_AFTER_MS);
    return () => window.clearTimeout(timer);
  }, [active]);
  if (!stage || !shown) return null;
  const percent = stage === 'uploading' ? percentOf(progress) : undefined;
  return (
    <div className="lk-transfer-status" role="status" data-testid="transfer-status">
      <span>{transferText(stage, progress)}</span>
      {percent !== undefined && <Progress percent={percent} size="small" />}
    </div>
  );
}
