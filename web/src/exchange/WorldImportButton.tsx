// A button that imports a .world or .json backup file as a new world, with its progress and its
// failure message below.
import { Alert, Button } from 'antd';
import { TransferStatus } from './TransferStatus';
import { IMPORT_ACCEPT, IMPORT_FAILED, useWorldImport } from './useWorldImport';
import './exchange.css';

interface Props {
  label: string;
  size?: 'large' | 'middle';
  onImported: (worldId: string) => void | Promise<void>;
}

export function WorldImportButton({ label, size, onImported }: Props) {
  const flow = useWorldImport(onImported);
  return (
    <span className="lk-world-import">
      <Button size={size} loading={flow.busy} onClick={flow.choose} data-testid="world-import">
        {label}
      </Button>
      <input
        ref={flow.input}
        type="file"
        accept={IMPORT_ACCEPT}
        hidden
        data-testid="world-import-file"
        onChange={(event) => void flow.onChange(event)}
      />
      <TransferStatus stage={flow.stage} progress={flow.progress} />
      {flow.failed && <Alert className="lk-world-import-error" type="error" showIcon title={IMPORT_FAILED} />}
    </span>
  );
}
