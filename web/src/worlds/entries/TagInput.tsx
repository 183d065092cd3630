// A chip input: the chosen texts as removable chips and a box that adds what is typed on Enter, or
// when the box is left with text in it (so that nothing typed is lost by clicking away). The box is
// cleared after every attempt; whether and how the text is kept is the caller's rule.
import { Input, Tag } from 'antd';
import { useState } from 'react';

interface Props {
  values: string[];
  placeholder: string;
  onAdd: (text: string) => void;
  onRemove: (value: string) => void;
  ariaLabel?: string;
}

export function TagInput({ values, placeholder, onAdd, onRemove, ariaLabel }: Props) {
  const [typed, setTyped] = useState('');
  const commit = () => {
    onAdd(typed);
    setTyped('');
  };
  return (
    <div className="lk-chip-input">
      {values.map((value) => (
        <Tag
          key={value}
          closable
          onClose={(e) => {
            e.preventDefault();
            onRemove(value);
          }}
        >
          {value}
        </Tag>
      ))}
      <Input
        aria-label={ariaLabel ?? placeholder}
        value={typed}
        placeholder={placeholder}
        onChange={(e) => setTyped(e.target.value)}
        onBlur={() => typed.trim() !== '' && commit()}
        onPressEnter={(e) => {
          // A composing input method uses Enter to pick its candidate, not to add the chip.
          if (e.nativeEvent.isComposing) return;
          commit();
        }}
      />
    </div>
  );
}
