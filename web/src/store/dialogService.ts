// Blocking confirmation, prompt and notice boxes of the browser, for every "are you sure" question.

export type DialogMessage = string | { message: string };

function text(message: DialogMessage): string {
  return typeof message === 'string' ? message : message.message;
}

function browser(): Window | undefined {
  return typeof window === 'undefined' ? undefined : window;
}

export const DialogService = {
  /** The user's choice; false where there is no window to ask in. */
  confirm(message: DialogMessage): boolean {
    const w = browser();
    return w ? w.confirm(text(message)) : false;
  },

  /** The text entered, or null when the prompt was cancelled or cannot be shown. */
  prompt(message: DialogMessage, defaultValue = ''): string | null {
    const w = browser();
    return w ? w.prompt(text(message), defaultValue) : null;
  },

  alert(message: DialogMessage): void {
    browser()?.alert(text(message));
  },
};
