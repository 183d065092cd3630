// One relation row as the core reads it from this entry: the other end's title, the badge, the
// sentence, the direction and type lines, the term summary and the note.
import { Checkbox, Tag } from 'antd';
import type { ReactNode } from 'react';

interface Props {
  title: string;
  badge: string;
  sentence: string;
  /** The relation's label inside the sentence, shown as a text of its own so that a catalogue name reads in English too. */
  label: string;
  lines: string[];
  /** The term summary; its parts are shown as texts of their own so that each reads in English too. */
  term: string;
  note: string;
  /** Shown in batch mode: whether the row is ticked. */
  ticked?: boolean;
  onTick?: (ticked: boolean) => void;
  actions?: ReactNode;
  warn?: boolean;
}

/** "A label B" as ["A ", "label", " B"]; the whole sentence when the label is not found in it. */
export function sentenceParts(sentence: string, label: string): string[] {
  const at = label ? sentence.indexOf(` ${label} `) : -1;
  if (at < 0) return [sentence];
  return [sentence.slice(0, at + 1), label, sentence.slice(at + 1 + label.length)];
}

export function ReadingRow({ title, badge, sentence, label, lines, term, note, ticked, onTick, actions, warn }: Props) {
  return (
    <li className="lk-relation-item">
      {onTick && <Checkbox aria-label={title} checked={ticked} onChange={(e) => onTick(e.target.checked)} />}
      <div className="lk-relation-item-body">
        <div className="lk-relation-item-head">
          <strong className={warn ? 'lk-relation-unknown' : undefined}>{title}</strong>
          <Tag>{badge}</Tag>
        </div>
        <div className="lk-relation-sentence">
          {sentenceParts(sentence, label).map((part, i) => (
            <span key={i}>{part}</span>
          ))}
        </div>
        {lines.filter(Boolean).map((line) => (
          <div key={line} className="lk-muted">
            {line}
          </div>
        ))}
        {term && (
          <div className="lk-muted">
            {term.split('；').map((part, i) => (
              <span key={part}>
                {i > 0 && '；'}
                <span>{part}</span>
              </span>
            ))}
          </div>
        )}
        {note && <div className="lk-relation-note">{note}</div>}
      </div>
      {actions && <div className="lk-relation-item-actions">{actions}</div>}
    </li>
  );
}
