// The relation type being chosen for a new relation: its category (general first), whether it is
// picked from the catalogue's options or typed, and the options the core orders for the category.
import { useCallback, useEffect, useRef, useState } from 'react';
import { entryRules } from '../../../api';
import type { RelationTypeDefinition } from '../../../graph/types';

export type TypeMode = 'select' | 'custom';

interface Options {
  options: RelationTypeDefinition[];
  quick: RelationTypeDefinition[];
  preselect: string;
}

const NO_OPTIONS: Options = { options: [], quick: [], preselect: '' };

async function optionsOf(catalog: RelationTypeDefinition[] | null, category: string): Promise<Options> {
  if (!catalog) return NO_OPTIONS;
  const answer = await entryRules.typeOptions({ catalog, category });
  return answer as unknown as Options;
}

export function useTypeChoice(catalog: RelationTypeDefinition[] | null) {
  const [category, setCategory] = useState('general');
  const [mode, setMode] = useState<TypeMode>('select');
  const [type, setType] = useState('');
  const [options, setOptions] = useState<Options>(NO_OPTIONS);
  const chosen = useRef({ category, mode, type });
  chosen.current = { category, mode, type };

  // A new catalogue reorders the options; a type not chosen yet takes the first one offered.
  useEffect(() => {
    let live = true;
    optionsOf(catalog, chosen.current.category)
      .then((next) => {
        if (!live) return;
        setOptions(next);
        const { mode: m, type: t } = chosen.current;
        if (catalog && m === 'select' && !t && next.preselect) setType(next.preselect);
      })
      .catch((error: unknown) => console.warn('[RelationTypes] options failed:', error));
    return () => {
      live = false;
    };
  }, [catalog]);

  /** The category's first option in select mode, or custom mode with nothing typed when it has none. */
  const startOver = useCallback(async (nextCatalog: RelationTypeDefinition[] | null, nextCategory: string) => {
    const next = await optionsOf(nextCatalog, nextCategory);
    setOptions(next);
    const first = next.options[0]?.name ?? '';
    setMode(first ? 'select' : 'custom');
    setType(first);
  }, []);

  const chooseCategory = useCallback(
    async (next: string) => {
      setCategory(next);
      await startOver(catalog, next);
    },
    [catalog, startOver],
  );

  const chooseType = useCallback((name: string) => {
    setMode('select');
    setType(name);
  }, []);

  const enterCustom = useCallback(() => {
    setMode('custom');
    setType('');
  }, []);

  return {
    category, mode, type, options: options.options, quick: options.quick,
    chooseCategory, chooseType, enterCustom, typeText: setType,
    /** After an add: the category's first option again, read against the catalogue just stored. */
    reset: (nextCatalog: RelationTypeDefinition[]) => startOver(nextCatalog, category),
  };
}
