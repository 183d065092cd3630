// Reads a server-sent event stream from text chunks as they arrive: fields per line, events split by
// a blank line, lines ended by LF, CR or CRLF (a CRLF may be split across two chunks).

export interface ServerSentEvent {
  /** The event type; "message" when the stream names none. */
  type: string;
  /** The data lines joined by LF. */
  data: string;
  /** The last event id the stream set, carried by every later event as well. */
  lastEventId: string;
}

/** Bounds a stream that never ends its line or its event, so a faulty server cannot fill the memory. */
export const MAX_PENDING_CHARS = 1 << 20;

export class SseParser {
  private buffer = '';
  // A chunk that ended with CR: an LF opening the next chunk belongs to the same line break.
  private afterCr = false;
  private type = '';
  private data: string[] = [];
  private dataChars = 0;
  private hasData = false;
  private lastEventId = '';
  private retry: number | undefined;

  /** The reconnection time the stream asked for, in milliseconds, if it did. */
  get retryMs(): number | undefined {
    return this.retry;
  }

  /** Feeds decoded text; returns the events it completed, in order. */
  push(chunk: string): ServerSentEvent[] {
    let text = chunk;
    if (this.afterCr && text !== '') {
      if (text.startsWith('\n')) text = text.slice(1);
      this.afterCr = false;
    }
    this.buffer += text;
    const events: ServerSentEvent[] = [];
    let start = 0;
    for (;;) {
      const lf = this.buffer.indexOf('\n', start);
      const cr = this.buffer.indexOf('\r', start);
      const end = lf < 0 ? cr : cr < 0 ? lf : Math.min(lf, cr);
      if (end < 0) break;
      const line = this.buffer.slice(start, end);
      if (this.buffer[end] === '\r') {
        if (end + 1 === this.buffer.length) {
          this.afterCr = true;
          start = end + 1;
        } else {
          start = this.buffer[end + 1] === '\n' ? end + 2 : end + 1;
        }
      } else {
        start = end + 1;
      }
      const event = this.line(line);
      if (event) events.push(event);
    }
    this.buffer = this.buffer.slice(start);
    if (this.buffer.length + this.dataChars > MAX_PENDING_CHARS) {
      throw new Error('event stream line or event too long');
    }
    return events;
  }

  private line(line: string): ServerSentEvent | undefined {
    if (line === '') return this.dispatch();
    if (line.startsWith(':')) return undefined;
    const colon = line.indexOf(':');
    const field = colon < 0 ? line : line.slice(0, colon);
    let value = colon < 0 ? '' : line.slice(colon + 1);
    if (value.startsWith(' ')) value = value.slice(1);
    switch (field) {
      case 'data':
        this.data.push(value);
        this.dataChars += value.length + 1;
        this.hasData = true;
        break;
      case 'event':
        this.type = value;
        break;
      case 'id':
        // An id with a NUL is ignored, as browsers do.
        if (!value.includes('\0')) this.lastEventId = value;
        break;
      case 'retry':
        if (/^\d+$/.test(value)) this.retry = Number(value);
        break;
      default:
        // Unknown fields are ignored.
        break;
    }
    return undefined;
  }

  private dispatch(): ServerSentEvent | undefined {
    const type = this.type || 'message';
    const hasData = this.hasData;
    const data = this.data.join('\n');
    this.type = '';
    this.data = [];
    this.dataChars = 0;
    this.hasData = false;
    // A block without data lines (a comment, an id alone) announces nothing.
    if (!hasData) return undefined;
    return { type, data, lastEventId: this.lastEventId };
  }
}
