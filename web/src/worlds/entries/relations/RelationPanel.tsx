// The entry editor's relation panel: outgoing relations and career records (drafts, saved with the
// entry) and what points at the entry (incoming relations, deleted at once, and field references).
import type { EntryEditorState, EntryEditorStore } from '../EntryEditorStore';
import { CareerSection } from './CareerSection';
import { IncomingRelations } from './IncomingRelations';
import { OutgoingRelations } from './OutgoingRelations';
import { useFixedOptions, usePanelView, useRelationCatalog } from './panelData';
import './relations.css';

interface Props {
  store: EntryEditorStore;
  state: EntryEditorState;
  /** The career section's annotation button, for a stored entry. */
  careerAnnotate?: { count: number; onAnnotate: () => void };
}

export function RelationPanel({ store, state, careerAnnotate }: Props) {
  const worldId = state.worldId;
  const storedId = state.stored?.id;
  const entryId = storedId ?? 'new';
  const [catalog, setCatalog] = useRelationCatalog(worldId);
  const { categories, statuses } = useFixedOptions();
  const [view, refresh] = usePanelView({
    worldId, entryId, moduleId: state.module?.id ?? '', title: state.draft?.title ?? '', drafts: state.relationDrafts,
  });
  const incoming = (view?.incoming ?? []) as unknown as Record<string, unknown>[];

  return (
    <div className="lk-relation-panel">
      <OutgoingRelations
        store={store}
        worldId={worldId}
        entryId={entryId}
        catalog={catalog}
        onCatalog={setCatalog}
        categories={categories}
        statuses={statuses}
        rows={view?.outgoing ?? []}
        drafts={state.relationDrafts}
        incoming={incoming}
      />
      {view?.showCareer && (
        <CareerSection
          store={store}
          worldId={worldId}
          entryId={entryId}
          statuses={statuses}
          rows={view.career}
          onCatalog={setCatalog}
          annotate={careerAnnotate}
        />
      )}
      {view && <IncomingRelations worldId={worldId} entryId={storedId} view={view} onChanged={refresh} />}
    </div>
  );
}
