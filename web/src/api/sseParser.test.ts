import { describe, expect, it } from 'vitest';
import { MAX_PENDING_CHARS, SseParser, type ServerSentEvent } from './sseParser';

const msg = (data: string, lastEventId = '', type = 'message'): ServerSentEvent => ({ type, data, lastEventId });

/** Feeds the chunks in order and collects every event. */
function parse(chunks: string[]): { events: ServerSentEvent[]; parser: SseParser } {
  const parser = new SseParser();
  const events = chunks.flatMap((c) => parser.push(c));
  return { events, parser };
}

describe('SseParser', () => {
  it.each([
    { name: 'one event', chunks: ['data: {"a":1}\n\n'], want: [msg('{"a":1}')] },
    { name: 'two events in one chunk', chunks: ['data: a\n\ndata: b\n\n'], want: [msg('a'), msg('b')] },
    { name: 'no event before the blank line', chunks: ['data: a\n'], want: [] },
    { name: 'multi-line data joined by LF', chunks: ['data: one\ndata: two\ndata:three\n\n'], want: [msg('one\ntwo\nthree')] },
    { name: 'only the first space after the colon is dropped', chunks: ['data:  two spaces\n\n'], want: [msg(' two spaces')] },
    { name: 'a field without a colon is the field with an empty value', chunks: ['data\n\n'], want: [msg('')] },
    { name: 'empty data still dispatches', chunks: ['data:\n\n'], want: [msg('')] },
    { name: 'comments are skipped', chunks: [': keep-alive\n\n', ': connected\ndata: x\n\n'], want: [msg('x')] },
    { name: 'a block without data dispatches nothing', chunks: ['id: 3\n\n', 'event: ping\n\n'], want: [] },
    { name: 'id is kept for later events', chunks: ['id: 7\ndata: a\n\ndata: b\n\n'], want: [msg('a', '7'), msg('b', '7')] },
    { name: 'an id with NUL is ignored', chunks: ['id: 1\ndata: a\n\nid: x\0y\ndata: b\n\n'], want: [msg('a', '1'), msg('b', '1')] },
    { name: 'event type applies to one event', chunks: ['event: notice\ndata: a\n\ndata: b\n\n'], want: [msg('a', '', 'notice'), msg('b')] },
    { name: 'unknown fields are ignored', chunks: ['foo: bar\ndata: a\n\n'], want: [msg('a')] },
    { name: 'CRLF line ends', chunks: ['id: 2\r\ndata: a\r\ndata: b\r\n\r\n'], want: [msg('a\nb', '2')] },
    { name: 'CR line ends', chunks: ['data: a\rdata: b\r\r'], want: [msg('a\nb')] },
    { name: 'CRLF split between chunks', chunks: ['data: a\r', '\ndata: b\r\n\r\n'], want: [msg('a\nb')] },
    { name: 'CR then an empty chunk then LF', chunks: ['data: a\r', '', '\ndata: b\n\n'], want: [msg('a\nb')] },
    { name: 'a line split across chunks', chunks: ['da', 'ta: {"ki', 'nd":"world"}', '\n', '\n'], want: [msg('{"kind":"world"}')] },
    { name: 'text after the last blank line waits', chunks: ['data: a\n\ndata: b'], want: [msg('a')] },
    { name: 'the server greeting then an event', chunks: ['retry: 2000\n: connected\n\n', 'id: 0\ndata: {}\n\n'], want: [msg('{}', '0')] },
    { name: 'Chinese text', chunks: ['data: {"name":"世界"}\n\n'], want: [msg('{"name":"世界"}')] },
  ])('$name', ({ chunks, want }) => {
    expect(parse(chunks).events).toEqual(want);
  });

  it.each([
    { name: 'a reconnection time', chunks: ['retry: 2000\n\n'], want: 2000 },
    { name: 'not a number', chunks: ['retry: soon\n\n'], want: undefined },
    { name: 'the last one wins', chunks: ['retry: 10\nretry: 3000\n\n'], want: 3000 },
  ])('reads $name', ({ chunks, want }) => {
    expect(parse(chunks).parser.retryMs).toBe(want);
  });

  it('refuses a line that never ends past the bound', () => {
    const parser = new SseParser();
    expect(() => parser.push(`data: ${'x'.repeat(MAX_PENDING_CHARS)}`)).toThrow();
  });

  it('refuses an event that never ends past the bound', () => {
    const parser = new SseParser();
    const line = `data: ${'x'.repeat(1000)}\n`;
    expect(() => {
      for (let i = 0; i < 2000; i++) parser.push(line);
    }).toThrow();
  });
});
