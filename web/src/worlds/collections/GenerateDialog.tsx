// "从主条目关系生成": the core's candidates (entries related to the main entry and not yet in the
// pack), each with its module and relation labels; generating files them all in one step.
import { Modal, Tag } from 'antd';
import type { GenerationCandidates } from './types';

export function GenerateDialog({
  candidates,
  busy,
  onGenerate,
  onCancel,
}: {
  candidates: GenerationCandidates | undefined;
  busy: boolean;
  onGenerate: () => void;
  onCancel: () => void;
}) {
  const list = candidates?.candidates ?? [];
  return (
    <Modal
      open={candidates !== undefined}
      title="从主条目关系生成"
      okText="生成目录"
      cancelText="取消"
      okButtonProps={{ disabled: list.length === 0, loading: busy }}
      onOk={onGenerate}
      onCancel={onCancel}
      destroyOnHidden
      width={640}
    >
      {candidates?.mainEntry && <p className="lk-muted">{`主条目：${candidates.mainEntry.title}`}</p>}
      {list.length === 0 ? (
        <p className="lk-muted lk-pack-empty">
          暂无可生成的候选条目。可能主条目还没有建立关系，或者相关条目已经在当前设定包及子设定包中。
        </p>
      ) : (
        <ul className="lk-pack-candidates">
          {list.map((c) => (
            <li key={c.entryId}>
              <span className="lk-muted">{c.moduleName}</span>
              <strong>{c.title}</strong>
              <span>
                {c.labels.map((l) => (
                  <Tag key={l}>{l}</Tag>
                ))}
              </span>
            </li>
          ))}
        </ul>
      )}
    </Modal>
  );
}
