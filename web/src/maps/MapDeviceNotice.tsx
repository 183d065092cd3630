// The notice shown instead of the map pages on a phone, a tablet or a narrow window.
import { Button, Result } from 'antd';

export function MapDeviceNotice(props: { onBack?: () => void }) {
  return (
    <Result
      status="info"
      title="世界地图索引"
      subTitle="这个功能建议在电脑上使用"
      extra={
        <div style={{ maxWidth: 520, margin: '0 auto', color: '#5b5b5b' }}>
          <p>绘制地图需要较大的屏幕和鼠标操作，手机、平板或过窄的窗口无法准确点击和拖动地图。</p>
          <p>你可以先继续整理条目、时间线和历法，之后在电脑上打开世界地图。</p>
          {props.onBack && <Button onClick={props.onBack}>返回地图列表</Button>}
        </div>
      }
    />
  );
}
