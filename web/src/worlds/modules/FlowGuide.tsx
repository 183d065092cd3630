// The editor's flow guide: shown on entering unless switched off for good; can be switched back on.
import { App, Button } from 'antd';
import { useState } from 'react';
import { localPreferences } from '../../store/localPreferences';

export const MODULE_EDITOR_GUIDE_KEY = 'lorekeep:tutorial:hidden:module-editor:v1';

const STEPS = [
  '先在“基础设置”里写下分类名称、说明，选一个色调。',
  '新建分类时可以直接套用模板，再按需要增删。',
  '在“新增填写项”里添加字段；内部标识留空时会根据名称自动生成。',
  '在“卡片结构”中展开填写项，调整选项、日期、引用和显示规则。',
  '看一眼“预览”，确认后点击“保存”。',
];

export function FlowGuide() {
  const { message } = App.useApp();
  const [hiddenForGood, setHiddenForGood] = useState(() => localPreferences.getBoolean(MODULE_EDITOR_GUIDE_KEY, false));
  const [closed, setClosed] = useState(false);

  if (hiddenForGood || closed) {
    return (
      <div className="lk-guide-restore">
        {hiddenForGood && (
          <Button
            type="link"
            size="small"
            onClick={() => {
              localPreferences.remove(MODULE_EDITOR_GUIDE_KEY);
              setHiddenForGood(false);
              setClosed(false);
            }}
          >
            恢复自动提示
          </Button>
        )}
        {!hiddenForGood && (
          <Button type="link" size="small" onClick={() => setClosed(false)}>
            查看流程提示
          </Button>
        )}
      </div>
    );
  }
  return (
    <aside className="lk-guide" aria-label="分类编辑流程">
      <strong>分类编辑流程</strong>
      <ol>
        {STEPS.map((s) => (
          <li key={s}>{s}</li>
        ))}
      </ol>
      <div className="lk-guide-actions">
        <Button size="small" onClick={() => setClosed(true)}>
          收起
        </Button>
        <Button
          size="small"
          onClick={() => {
            localPreferences.setBoolean(MODULE_EDITOR_GUIDE_KEY, true);
            setHiddenForGood(true);
            message.info('已关闭自动提示');
          }}
        >
          不再自动显示
        </Button>
      </div>
    </aside>
  );
}
