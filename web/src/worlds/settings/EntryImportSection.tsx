// Templates and the JSON entry import: the target module, the file sent as it is to the core, the
// core's preview in a confirmation dialog, and the write of exactly that preview with its progress.
// The import controls are disabled while a step runs.
import { Alert, Button, Card, List, Modal, Select, Tag, notification } from 'antd';
import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { worldSettings } from '../../api';
import { confirmEntryImport, discardEntryPreview, previewEntryFile } from '../../api/entryImports';
import { ImportProgressLine } from './ImportProgressLine';
import { IMPORT_FAILED, NO_MODULE, importDone, previewFailure, type EntryImportStage, type Notice } from './entryImportText';
import type { EntryImportPreview } from './types';

interface Props {
  worldId: string;
  modules: { id: string; name: string }[];
  onImported: () => Promise<void>;
}

function notify(n: Notice) {
  notification[n.type]({ title: n.title, description: n.description });
}

function download(fileName: string, mimeType: string, text: string) {
  const url = URL.createObjectURL(new Blob([text], { type: mimeType }));
  const a = document.createElement('a');
  a.href = url;
  a.download = fileName;
  document.body.appendChild(a);
  a.click();
  a.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), 1000);
}

export function EntryImportSection({ worldId, modules, onImported }: Props) {
  const [moduleId, setModuleId] = useState<string>();
  const [stage, setStage] = useState<EntryImportStage>();
  const [preview, setPreview] = useState<EntryImportPreview>();
  const input = useRef<HTMLInputElement>(null);
  const busy = stage !== undefined;

  // A module that left the choices (its feature was hidden, it was deleted) is no longer chosen.
  useEffect(() => {
    if (moduleId && !modules.some((m) => m.id === moduleId)) setModuleId(undefined);
  }, [modules, moduleId]);

  const closePreview = () => {
    if (preview) void discardEntryPreview(preview.previewId);
    setPreview(undefined);
  };

  const changeModule = (id: string) => {
    closePreview();
    setModuleId(id);
  };

  const choose = () => {
    if (!moduleId) {
      notify(NO_MODULE);
      return;
    }
    input.current?.click();
  };

  const onFile = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Cleared in every case, so choosing the same file again is seen.
    event.target.value = '';
    if (!file || !moduleId) return;
    setStage({ kind: 'uploading' });
    try {
      const next = await previewEntryFile(worldId, moduleId, file, (progress) =>
        setStage(progress.total !== undefined && progress.loaded >= progress.total ? { kind: 'previewing' } : { kind: 'uploading', progress }),
      );
      setPreview(next);
    } catch (error) {
      console.warn('[WorldSettings] entry file refused:', error);
      notify(previewFailure(error));
    } finally {
      setStage(undefined);
    }
  };

  const confirm = async () => {
    if (!preview) return;
    setStage({ kind: 'importing' });
    try {
      const result = await confirmEntryImport(preview.previewId, (progress) => setStage({ kind: 'importing', progress }));
      setPreview(undefined);
      await onImported();
      notify(importDone(result.count, result.moduleName));
    } catch (error) {
      console.error('[WorldSettings] entry import failed:', error);
      // The kept preview is used up either way: the file must be chosen again.
      setPreview(undefined);
      notify(IMPORT_FAILED);
    } finally {
      setStage(undefined);
    }
  };

  const template = async (kind: 'entry' | 'timeline' | 'guide') => {
    try {
      const t = await worldSettings.importTemplate({ kind });
      download(t.fileName, t.mimeType, t.text);
    } catch (error) {
      console.error('[WorldSettings] template download failed:', error);
    }
  };

  return (
    <Card className="lk-settings-card" title="模板与批量导入">
      <p className="lk-settings-hint">
        从 JSON 文件批量新增条目。导入只会新增条目，不会覆盖或删除已有条目；无法匹配模块字段的填写项会在预览里提示并跳过。
      </p>
      <div className="lk-settings-actions">
        <Button onClick={() => void template('entry')} data-testid="template-entry">
          下载条目 JSON 模板
        </Button>
        <Button onClick={() => void template('timeline')} data-testid="template-timeline">
          下载事件 JSON 模板
        </Button>
        <Button onClick={() => void template('guide')} data-testid="template-guide">
          下载填写说明
        </Button>
      </div>
      <div className="lk-settings-actions">
        <Select
          className="lk-settings-module-select"
          placeholder="选择导入到哪个模块"
          value={moduleId}
          onChange={changeModule}
          disabled={busy}
          options={modules.map((m) => ({ value: m.id, label: m.name }))}
          data-testid="entry-import-module"
        />
        <Button type="primary" onClick={choose} loading={busy && !preview} disabled={busy} data-testid="entry-import-choose">
          选择 JSON 文件并预览
        </Button>
        <input
          ref={input}
          type="file"
          accept="application/json,.json"
          hidden
          data-testid="entry-import-file"
          onChange={(event) => void onFile(event)}
        />
      </div>
      {!preview && <ImportProgressLine stage={stage} />}
      <Modal
        open={preview !== undefined}
        title="确认导入设定"
        okText="确认导入"
        cancelText="取消"
        onOk={() => void confirm()}
        onCancel={() => !busy && closePreview()}
        okButtonProps={{ loading: busy, 'data-testid': 'entry-import-confirm' }}
        cancelButtonProps={{ disabled: busy }}
        closable={!busy}
        maskClosable={false}
        width={720}
      >
        {preview && <PreviewBody preview={preview} />}
        <ImportProgressLine stage={preview ? stage : undefined} />
      </Modal>
    </Card>
  );
}

function PreviewBody({ preview }: { preview: EntryImportPreview }) {
  const more = preview.entryCount - preview.entries.length;
  return (
    <div className="lk-entry-preview" data-testid="entry-import-preview">
      <p>
        <span>{`文件：${preview.fileName}`}</span>
        <span>{`导入到：${preview.moduleName}`}</span>
      </p>
      <div className="lk-entry-preview-counts">
        <Tag color="blue">{`识别到 ${preview.entryCount} 条`}</Tag>
        <Tag>{`跳过 ${preview.skippedCount} 条`}</Tag>
        <Tag color={preview.duplicateTitleCount > 0 ? 'orange' : undefined}>{`标题重复 ${preview.duplicateTitleCount} 条`}</Tag>
      </div>
      {preview.warningMessages.map((m) => (
        <Alert key={m} type="warning" showIcon title={m} className="lk-entry-preview-warning" />
      ))}
      <List
        size="small"
        className="lk-entry-preview-list"
        dataSource={preview.entries}
        renderItem={(item, i) => (
          <List.Item key={i}>
            <div>
              <strong>{item.title}</strong>
              {item.summary && <p className="lk-muted">{item.summary}</p>}
              {item.tags.length > 0 && (
                <div>
                  {item.tags.map((t) => (
                    <Tag key={t}>{t}</Tag>
                  ))}
                </div>
              )}
              {item.warningMessages.map((m) => (
                <p key={m} className="lk-entry-preview-item-warning">
                  {m}
                </p>
              ))}
            </div>
          </List.Item>
        )}
      />
      {more > 0 && <p className="lk-muted">{`只列出前 ${preview.entries.length} 条，共 ${preview.entryCount} 条。`}</p>}
    </div>
  );
}
