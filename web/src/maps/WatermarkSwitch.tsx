// The "显示轻水印" switch of the picture export, with its hint and tooltip.
import { Switch, Tooltip } from 'antd';

export function WatermarkSwitch(props: { checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <Tooltip title="仅在成品图右下角显示轻水印，不会覆盖地图内容；备份文件不会加水印。">
      <label style={{ display: 'inline-flex', alignItems: 'center', gap: 6 }}>
        <Switch size="small" checked={props.checked} onChange={props.onChange} aria-label="显示轻水印" />
        <span>显示轻水印</span>
        <span style={{ fontSize: 12, color: '#7b7b7b' }}>右下角显示“砚屿 · 世界观创作工具”，可关闭</span>
      </label>
    </Tooltip>
  );
}
