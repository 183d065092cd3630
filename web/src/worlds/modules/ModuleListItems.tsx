// One module in the module list, as a card or as a compact row, with its group input and actions.
import { Button, Tag, Tooltip } from 'antd';
import { Link, useNavigate } from 'react-router';
import { languageService } from '../../shell/language/languageService';
import { DialogService } from '../../store/dialogService';
import { newEntryRoute } from '../createEntryFlow';
import type { ModuleSummary } from '../types';
import { CommitInput } from './CommitInput';
import { errorTextOf } from './moduleErrors';
import { deleteModule, moveModule, regroupModule } from './moduleListActions';
import { useNotices } from './notices';
import { moduleSchemaRoute } from './routes';

export interface ItemProps {
  worldId: string;
  module: ModuleSummary;
  first: boolean;
  last: boolean;
}

function useAction() {
  const notification = useNotices();
  return async (action: () => Promise<void>) => {
    try {
      await action();
    } catch (error) {
      const text = errorTextOf(error);
      notification.warning({ title: text.title, description: text.detail });
    }
  };
}

/** Asks first unless the core will refuse anyway; the refusal then says why. */
async function removeModule(worldId: string, module: ModuleSummary): Promise<void> {
  const refused = module.isSystem || module.entryCount > 0;
  if (!refused && !DialogService.confirm(languageService.translate(`确认删除分类“${module.name}”吗？`))) return;
  await deleteModule(worldId, module.id);
}

function GroupInput({ worldId, module }: { worldId: string; module: ModuleSummary }) {
  const act = useAction();
  return (
    <CommitInput
      size="small"
      className="lk-module-group-input"
      aria-label={`${module.name}的分组`}
      value={module.groupName}
      placeholder="未分组"
      onCommit={(text) => void act(() => regroupModule(worldId, module.id, text, module.groupName))}
    />
  );
}

function Actions({ worldId, module, first, last }: ItemProps) {
  const navigate = useNavigate();
  const act = useAction();
  const locked = module.isSystem || module.entryCount > 0;
  // A system module can never be deleted, so its button is shown switched off with the reason; a
  // module with entries keeps an active button whose refusal tells what to do first.
  const reason = module.isSystem ? '系统默认分类不能删除。' : module.entryCount > 0 ? '这个分类下还有条目，暂不能删除。' : undefined;
  return (
    <div className="lk-module-actions">
      <Button size="small" type="primary" ghost onClick={() => navigate(newEntryRoute(worldId, module.id))}>
        新建设定
      </Button>
      <Link className="ant-btn ant-btn-sm lk-link-button" to={moduleSchemaRoute(worldId, module.id)}>
        编辑结构
      </Link>
      <Button size="small" disabled={first} onClick={() => void act(() => moveModule(worldId, module.id, 'up'))}>
        上移
      </Button>
      <Button size="small" disabled={last} onClick={() => void act(() => moveModule(worldId, module.id, 'down'))}>
        下移
      </Button>
      <Tooltip title={reason}>
        <Button
          size="small"
          danger
          type={locked ? 'text' : 'default'}
          disabled={module.isSystem}
          onClick={() => void act(() => removeModule(worldId, module))}
        >
          删除
        </Button>
      </Tooltip>
    </div>
  );
}

export function ModuleCardItem(props: ItemProps) {
  const { module } = props;
  return (
    <article className="lk-module-card" style={{ ['--lk-tone' as string]: `var(--lk-tone-${module.tone})` }} data-module-id={module.id}>
      <div className="lk-module-card-head">
        <span className="lk-tone-dot" />
        <Link to={moduleSchemaRoute(props.worldId, module.id)}>
          <strong>{module.name}</strong>
        </Link>
        {module.isSystem && <Tag>系统分类</Tag>}
        <span className="lk-world-row-spacer" />
        <span className="lk-muted">{`${module.entryCount} 条设定`}</span>
      </div>
      <p className="lk-module-description">{module.description}</p>
      <label className="lk-module-group">
        <span className="lk-muted">分组</span>
        <GroupInput worldId={props.worldId} module={module} />
      </label>
      <Actions {...props} />
    </article>
  );
}

export function ModuleRowItem(props: ItemProps) {
  const { module } = props;
  return (
    <div className="lk-module-row" style={{ ['--lk-tone' as string]: `var(--lk-tone-${module.tone})` }} data-module-id={module.id}>
      <span className="lk-tone-dot" />
      <Link className="lk-module-row-name" to={moduleSchemaRoute(props.worldId, module.id)}>
        {module.name}
      </Link>
      <span className="lk-muted lk-module-row-count">{`${module.entryCount} 条设定`}</span>
      <GroupInput worldId={props.worldId} module={module} />
      <Actions {...props} />
    </div>
  );
}
