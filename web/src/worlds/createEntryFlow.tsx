// The create-entry flow: straight to the new-entry form when the module is known, otherwise a
// chooser of the world's visible modules; shared by every page inside the workspace frame.
import { Button, Collapse, Empty, Modal } from 'antd';
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';
import { useNavigate } from 'react-router';
import type { Module } from '../store/records';
import { newModuleRoute } from './modules/routes';
import { useWorkspaceState, workspaceView } from './workspaceView';

export interface CreateEntryFlow {
  open(worldId: string, moduleId?: string): void;
}

const FlowContext = createContext<CreateEntryFlow>({ open: () => undefined });

export function useCreateEntryFlow(): CreateEntryFlow {
  return useContext(FlowContext);
}

export function newEntryRoute(worldId: string, moduleId: string): string {
  return `/world/${encodeURIComponent(worldId)}/entries/new?moduleId=${encodeURIComponent(moduleId)}`;
}

const COMMON_TONES = new Set(['character', 'location', 'faction', 'event']);

function ModuleChoice({ module, onChoose }: { module: Module; onChoose: (id: string) => void }) {
  return (
    <button className="lk-module-choice" onClick={() => onChoose(module.id)}>
      <strong>{module.name}</strong>
      <span>{module.description || '暂时没有说明'}</span>
    </button>
  );
}

export function CreateEntryFlowProvider({ children }: { children: ReactNode }) {
  const navigate = useNavigate();
  const state = useWorkspaceState();
  const [worldId, setWorldId] = useState<string>();

  const open = useCallback(
    (w: string, moduleId?: string) => {
      if (moduleId) navigate(newEntryRoute(w, moduleId));
      else setWorldId(w);
    },
    [navigate],
  );
  const flow = useMemo(() => ({ open }), [open]);

  const close = () => setWorldId(undefined);
  const chooseModule = (moduleId: string) => {
    close();
    if (worldId) navigate(newEntryRoute(worldId, moduleId));
  };
  const goCreateModule = () => {
    close();
    if (worldId) navigate(newModuleRoute(worldId));
  };

  const modules = state.worldId === worldId ? workspaceView(state).visibleModules : [];
  const common = modules.filter((m) => COMMON_TONES.has(m.colorTone));
  const others = modules.filter((m) => !COMMON_TONES.has(m.colorTone));

  return (
    <FlowContext.Provider value={flow}>
      {children}
      <Modal open={worldId !== undefined} title="这次准备整理什么？" footer={null} onCancel={close}>
        {modules.length === 0 ? (
          <Empty description={false}>
            <h3>当前世界还没有可用分类</h3>
            <p>先创建一个分类和对应的资料卡结构，再开始整理内容。</p>
            <Button type="primary" onClick={goCreateModule}>
              创建分类
            </Button>
          </Empty>
        ) : (
          <div className="lk-module-chooser">
            <h3>常用分类</h3>
            <p className="lk-muted">先从人物、地点、势力或事件开始。</p>
            <div className="lk-module-choices">
              {common.map((m) => (
                <ModuleChoice key={m.id} module={m} onChoose={chooseModule} />
              ))}
            </div>
            {others.length > 0 && (
              <Collapse
                ghost
                items={[
                  {
                    key: 'more',
                    label: `更多分类 · ${others.length} 个可选分类`,
                    children: (
                      <div className="lk-module-choices">
                        {others.map((m) => (
                          <ModuleChoice key={m.id} module={m} onChoose={chooseModule} />
                        ))}
                      </div>
                    ),
                  },
                ]}
              />
            )}
          </div>
        )}
      </Modal>
    </FlowContext.Provider>
  );
}
