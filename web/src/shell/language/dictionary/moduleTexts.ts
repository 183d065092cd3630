// English for the module list and the module editor.
export const moduleTexts: Record<string, string> = {};
