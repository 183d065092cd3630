// The panels' blocking questions in the interface language, line by line, through the dialog service.
import { DialogService } from '../../../store/dialogService';
import { languageService } from '../../../shell/language/languageService';

function translated(message: string): string {
  return message
    .split('\n')
    .map((line) => languageService.translate(line))
    .join('\n');
}

export function confirmPanel(message: string): boolean {
  return DialogService.confirm(translated(message));
}

export function promptPanel(message: string, defaultValue: string): string | null {
  return DialogService.prompt(translated(message), defaultValue);
}

/** The code a refused call carries; the fallback for anything that is not a refusal. */
export function errorCode(error: unknown, fallback = ''): string {
  if (error && typeof error === 'object' && 'code' in error && typeof error.code === 'string') return error.code;
  return fallback;
}
