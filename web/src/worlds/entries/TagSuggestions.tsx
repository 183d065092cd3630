// Tag suggestions under the entry's tag input, in the core's three groups (this module's, recent, the
// world's), asked again whenever the draft's tags change; a click adds the tag like typed text.
import { Tag } from 'antd';
import { useEffect, useState } from 'react';
import { entryEditor } from '../../api';

interface Props {
  worldId: string;
  moduleId: string;
  /** The stored entry's id; "" while creating. */
  entryId: string;
  tags: string[];
  onAdd: (tag: string) => void;
}

type Groups = Awaited<ReturnType<typeof entryEditor.suggestTags>>;

export function TagSuggestions({ worldId, moduleId, entryId, tags, onAdd }: Props) {
  const [groups, setGroups] = useState<Groups>([]);
  const tagsText = JSON.stringify(tags);
  useEffect(() => {
    let live = true;
    entryEditor.suggestTags({ worldId, moduleId, entryId, draftTags: JSON.parse(tagsText) as string[] }).then(
      (g) => live && setGroups(g),
      (e: unknown) => console.warn('[TagSuggestions] suggestions failed:', e),
    );
    return () => {
      live = false;
    };
  }, [worldId, moduleId, entryId, tagsText]);

  const shown = groups.filter((g) => g.tags.length > 0);
  if (shown.length === 0) return null;
  return (
    <div className="lk-tag-suggestions">
      {shown.map((g) => (
        <div key={g.key} className="lk-tag-suggestion-group" data-group={g.key}>
          <span className="lk-tag-suggestion-title">{g.title}</span>
          <span className="lk-muted">{g.description}</span>
          <div className="lk-tag-suggestion-list">
            {g.tags.map((tag) => (
              <Tag.CheckableTag key={tag} checked={false} onChange={() => onAdd(tag)}>
                {`+ ${tag}`}
              </Tag.CheckableTag>
            ))}
          </div>
        </div>
      ))}
    </div>
  );
}
