// One chart of the statistics page: draws its option record with ECharts in a box of its own, follows
// the box's size, and disposes the chart when the card goes away.
import { BarChart, PieChart } from 'echarts/charts';
import { GridComponent, LegendComponent, TooltipComponent } from 'echarts/components';
import * as echarts from 'echarts/core';
import { CanvasRenderer } from 'echarts/renderers';
import type { EChartsOption } from 'echarts';
import { useEffect, useRef } from 'react';

// Only the parts the three charts use go into the bundle.
echarts.use([BarChart, PieChart, GridComponent, LegendComponent, TooltipComponent, CanvasRenderer]);

export function StatisticsChart({ option, label }: { option: EChartsOption; label: string }) {
  const box = useRef<HTMLDivElement>(null);
  const chart = useRef<echarts.ECharts | undefined>(undefined);

  useEffect(() => {
    if (!box.current) return undefined;
    const made = echarts.init(box.current);
    chart.current = made;
    const observer = new ResizeObserver(() => made.resize());
    observer.observe(box.current);
    return () => {
      observer.disconnect();
      made.dispose();
      chart.current = undefined;
    };
  }, []);

  useEffect(() => {
    // A new report replaces the whole option, so series of an older report never linger.
    chart.current?.setOption(option, { notMerge: true });
  }, [option]);

  return <div ref={box} className="lk-statistics-chart" role="img" aria-label={label} />;
}
