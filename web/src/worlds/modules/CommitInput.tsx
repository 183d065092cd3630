// A text input that keeps what is typed to itself and hands it over when it is left or Enter is
// pressed (a field key, an option group's name, a module's group); a new stored value replaces
// the text, and a refused one puts the stored value back.
import { Input, type InputProps } from 'antd';
import { useState } from 'react';

interface Props extends Omit<InputProps, 'value' | 'onChange' | 'onBlur' | 'onPressEnter'> {
  value: string;
  /** Called with a changed text; answering false puts the stored value back. */
  onCommit: (text: string) => Promise<boolean> | void;
}

export function CommitInput({ value, onCommit, ...inputProps }: Props) {
  const [text, setText] = useState(value);
  const [seen, setSeen] = useState(value);
  if (seen !== value) {
    setSeen(value);
    setText(value);
  }
  const commit = async () => {
    if (text === value) return;
    if ((await onCommit(text)) === false) setText(value);
  };
  return (
    <Input
      {...inputProps}
      value={text}
      onChange={(e) => setText(e.target.value)}
      onBlur={() => void commit()}
      onPressEnter={() => void commit()}
    />
  );
}
