// The internal key of a field: typed freely, sent to the core when the input is left or Enter is
// pressed; a refused key goes back to the stored one.
import { Input } from 'antd';
import { useState } from 'react';

interface Props {
  value: string;
  locked: boolean;
  placeholder?: string;
  onCommit: (key: string) => Promise<boolean>;
}

export function KeyInput({ value, locked, placeholder, onCommit }: Props) {
  const [text, setText] = useState(value);
  const [seen, setSeen] = useState(value);
  if (seen !== value) {
    setSeen(value);
    setText(value);
  }
  const commit = async () => {
    if (text === value) return;
    if (!(await onCommit(text))) setText(value);
  };
  return (
    <Input
      value={text}
      disabled={locked}
      placeholder={placeholder}
      title={locked ? '该模块已有条目在使用，暂不能修改内部标识' : undefined}
      onChange={(e) => setText(e.target.value)}
      onBlur={() => void commit()}
      onPressEnter={() => void commit()}
    />
  );
}
