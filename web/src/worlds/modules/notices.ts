// Short-lived notices of the module pages, in the lower corner so that they never cover the save
// buttons and view switches at the top.
import { App } from 'antd';
import { useMemo } from 'react';

export interface Notice {
  title: string;
  description?: string;
  duration?: number;
}

export function useNotices() {
  const { notification } = App.useApp();
  return useMemo(
    () => ({
      success: (n: Notice) => notification.success({ ...n, placement: 'bottomRight' }),
      info: (n: Notice) => notification.info({ ...n, placement: 'bottomRight' }),
      warning: (n: Notice) => notification.warning({ ...n, placement: 'bottomRight' }),
      error: (n: Notice) => notification.error({ ...n, placement: 'bottomRight' }),
    }),
    [notification],
  );
}
