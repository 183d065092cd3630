// The timeline's filters and view controls, and the zoom and pan controls; each control changes the
// page state or sends one action, and the core answers with the new view.
import { Button, Input, Segmented, Select, Slider, Space, Switch, Tooltip } from 'antd';
import { useState } from 'react';
import { TimelineGuide } from './TimelineGuide';
import type { TimelineAction, TimelineStateInput, TimelineView } from './types';

interface Props {
  view?: TimelineView;
  state: TimelineStateInput;
  setState(patch: Partial<TimelineStateInput>): void;
  act(action: TimelineAction): void;
  onExport(): void;
  onClear(): void;
  onEras(): void;
  onRefresh(): void;
}

const VIEW_MODES = [
  { value: 'river', label: '河流视图' },
  { value: 'compare', label: '多线对照' },
  { value: 'chronicle', label: '编年史' },
  { value: 'cards', label: '卡片列表' },
];

export function TimelineToolbar({ view, state, setState, act, onExport, onClear, onEras, onRefresh }: Props) {
  const [more, setMore] = useState(false);
  const [search, setSearch] = useState(state.search);
  const eras = view?.eras ?? [];
  const modules = view?.modules ?? [];
  return (
    <div className="lk-timeline-toolbar">
      <Space wrap>
        <Input.Search
          allowClear
          placeholder="搜索标题、摘要、模块或时间"
          value={search}
          maxLength={200}
          onChange={(e) => setSearch(e.target.value)}
          onSearch={(q) => setState({ search: q, listOffset: 0 })}
          style={{ width: 240 }}
        />
        <label className="lk-timeline-switch">
          <Switch size="small" checked={state.highlightOnly} onChange={(v) => setState({ highlightOnly: v })} /> 只看高亮
        </label>
        <label className="lk-timeline-switch">
          <Switch size="small" checked={state.showHolidays} onChange={(v) => setState({ showHolidays: v })} /> 显示节日
        </label>
        <Button disabled={eras.length === 0} onClick={() => setState({ showEraBands: !state.showEraBands })}>
          {state.showEraBands ? '隐藏时代背景' : '显示时代背景'}
        </Button>
        <Button disabled={!view?.canExportChronicle} onClick={onExport}>
          导出编年史
        </Button>
        <Button
          onClick={() => {
            setSearch('');
            setMore(false);
            onClear();
          }}
        >
          清空筛选
        </Button>
        <Button onClick={onEras} data-testid="timeline-eras">
          时代管理
        </Button>
        <Button onClick={onRefresh}>刷新</Button>
        <TimelineGuide />
      </Space>
      <Space wrap>
        <span className="lk-timeline-label">显示方式</span>
        <Segmented options={VIEW_MODES} value={state.viewMode} onChange={(v) => setState({ viewMode: v as TimelineStateInput['viewMode'] })} />
        <span className="lk-timeline-label">时代筛选</span>
        <Tooltip title="会显示手动归入该时代，或时间落在该时代范围内的记录。">
          <Select
            style={{ minWidth: 140 }}
            value={state.eraFilter}
            onChange={(v) => setState({ eraFilter: v, listOffset: 0 })}
            options={[{ value: 'all', label: '全部时代' }, ...eras.map((e) => ({ value: e.id, label: e.name }))]}
          />
        </Tooltip>
        {state.viewMode === 'compare' && (
          <>
            <span className="lk-timeline-label">对照维度</span>
            <Select
              value={state.compareMode}
              style={{ minWidth: 120 }}
              onChange={(v) => setState({ compareMode: v })}
              options={[
                { value: 'module', label: '按模块' },
                { value: 'tone', label: '按类型' },
                { value: 'relatedEntry', label: '按关联对象' },
                { value: 'era', label: '按时代' },
              ]}
            />
          </>
        )}
        <Button type="link" onClick={() => setMore(!more)}>
          {more ? '收起更多筛选' : '展开更多筛选'}
        </Button>
      </Space>
      {more && (
        <Space wrap>
          <span className="lk-timeline-label">排序</span>
          <Select value={state.direction} onChange={(v) => setState({ direction: v })} options={[{ value: 'asc', label: '从早到晚' }, { value: 'desc', label: '从晚到早' }]} />
          <span className="lk-timeline-label">分层</span>
          <Select
            value={state.laneMode}
            onChange={(v) => setState({ laneMode: v })}
            options={[{ value: 'auto', label: '自动避让' }, { value: 'module', label: '按模块分层' }, { value: 'timeType', label: '按类型分层' }]}
          />
          <span className="lk-timeline-label">事件层级</span>
          <Select
            value={state.importanceFilter}
            style={{ minWidth: 110 }}
            onChange={(v) => setState({ importanceFilter: v, listOffset: 0 })}
            options={[
              { value: 'all', label: '全部层级' },
              { value: 'none', label: '不分级' },
              { value: 'primary', label: '一级事件' },
              { value: 'secondary', label: '二级事件' },
              { value: 'tertiary', label: '三级事件' },
            ]}
          />
          <span className="lk-timeline-label">轨道高度</span>
          <Select
            value={state.displayCount}
            onChange={(v) => setState({ displayCount: v })}
            options={[{ value: 'auto', label: '自动' }, ...['1', '2', '3', '4'].map((n) => ({ value: n, label: `${n}个` }))]}
          />
        </Space>
      )}
      {modules.length > 0 && (
        <Space wrap>
          <span className="lk-timeline-label">显示模块</span>
          <Segmented
            value={state.moduleDisplayMode}
            options={[{ value: 'auto', label: '全部模块' }, { value: 'manual', label: '手动选择' }]}
            onChange={(v) => setState({ moduleDisplayMode: v as 'auto' | 'manual', listOffset: 0 })}
          />
          {state.moduleDisplayMode === 'manual' &&
            modules.map((m) => (
              <Button
                key={m.id}
                size="small"
                type={state.selectedModuleIds.includes(m.id) ? 'primary' : 'default'}
                onClick={() =>
                  setState({
                    selectedModuleIds: state.selectedModuleIds.includes(m.id)
                      ? state.selectedModuleIds.filter((id) => id !== m.id)
                      : [...state.selectedModuleIds, m.id],
                  })
                }
              >
                {m.name}
              </Button>
            ))}
          <span className="lk-timeline-muted">{`当前：${view?.moduleLabel ?? ''}`}</span>
        </Space>
      )}
      <Space wrap className="lk-timeline-zoom">
        <Button onClick={() => act({ type: 'zoomOut' })}>缩小</Button>
        <Button onClick={() => act({ type: 'zoomIn' })} data-testid="timeline-zoom-in">
          放大
        </Button>
        <Button disabled={!view?.canStep} onClick={() => act({ type: 'stepBack' })}>
          向前
        </Button>
        <Button disabled={!view?.canStep} onClick={() => act({ type: 'stepForward' })}>
          向后
        </Button>
        <Button onClick={() => act({ type: 'fit' })}>看全局</Button>
        <Button onClick={() => act({ type: 'focusKey' })}>看重点</Button>
        <Button disabled={state.eraFilter === 'all'} onClick={() => act({ type: 'focusEra' })}>
          看当前时代
        </Button>
        <Slider
          className="lk-timeline-slider"
          min={0}
          max={100}
          value={view?.slider ?? 0}
          onChange={(v) => act({ type: 'slider', value: v })}
          tooltip={{ formatter: null }}
        />
        <span className="lk-timeline-zoom-label" data-testid="timeline-zoom">
          {view?.zoomLabel ?? '1.0x'}
        </span>
      </Space>
    </div>
  );
}
