// Buttons of the module pages keep their texts as written: the widget pack would put a blank between
// two Chinese characters ("保 存"), which no dictionary key matches.
export const BUTTON_CONFIG = { autoInsertSpace: false } as const;
