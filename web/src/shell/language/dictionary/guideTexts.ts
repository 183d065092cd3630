// English for onboarding and help texts.
export const guideTexts: Record<string, string> = {};
