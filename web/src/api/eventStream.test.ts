// @vitest-environment node
// The stream client against a real HTTP server on loopback that answers as the program does: a refusal
// with an error body, or a chunked event stream that greets, sends events and keep-alive comments.
import http from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { EventStreamClient, type ConnectionState } from './eventStream';

type Answer = 'refuse' | 'stream' | 'silent';

interface Seen {
  at: number;
  token: string | undefined;
  closed: boolean;
}

class StreamServer {
  readonly seen: Seen[] = [];
  /** How each request is answered, in order; the last one repeats. */
  answers: Answer[] = ['stream'];
  private open = new Set<http.ServerResponse>();
  private server = http.createServer((req, res) => this.answer(req, res));
  port = 0;

  async start(): Promise<void> {
    await new Promise<void>((resolve) => this.server.listen(0, '127.0.0.1', resolve));
    this.port = (this.server.address() as AddressInfo).port;
  }

  get url(): string {
    return `http://127.0.0.1:${this.port}/rpc/events`;
  }

  /** Writes to every open stream. */
  send(text: string): void {
    for (const res of this.open) res.write(text);
  }

  /** Ends every open stream, as a server going away does. */
  endAll(): void {
    for (const res of this.open) res.end();
    this.open.clear();
  }

  async stop(): Promise<void> {
    this.endAll();
    this.server.closeAllConnections();
    await new Promise((resolve) => this.server.close(resolve));
  }

  private answer(req: http.IncomingMessage, res: http.ServerResponse): void {
    const seen: Seen = { at: performance.now(), token: req.headers['x-lorekeep-token'] as string | undefined, closed: false };
    this.seen.push(seen);
    req.on('close', () => (seen.closed = true));
    const answer = this.answers[Math.min(this.seen.length - 1, this.answers.length - 1)];
    if (answer === 'refuse') {
      res.writeHead(503, { 'Content-Type': 'application/json' });
      res.end('{"error":{"code":"TOO_MANY_CLIENTS","message":"Too many event-stream clients."}}');
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/event-stream', 'Cache-Control': 'no-store' });
    this.open.add(res);
    res.on('close', () => this.open.delete(res));
    if (answer === 'stream') res.write('retry: 20\n: connected\n\n');
    else res.flushHeaders();
  }
}

/** Resolves once the condition holds; the test's own timeout bounds the wait. */
async function until(condition: () => boolean): Promise<void> {
  while (!condition()) await new Promise((r) => setTimeout(r, 5));
}

describe('EventStreamClient', () => {
  let server: StreamServer;
  let client: EventStreamClient;
  let messages: string[];
  let states: ConnectionState[];

  const makeClient = (options: { stallMs?: number } = {}) => {
    client = new EventStreamClient({
      url: server.url,
      headers: () => ({ 'X-Lorekeep-Token': 'a'.repeat(48) }),
      onMessage: (data) => messages.push(data),
      firstRetryMs: 10,
      lastRetryMs: 40,
      ...options,
    });
    client.watch(() => states.push(client.connectionState));
    return client;
  };

  beforeEach(async () => {
    server = new StreamServer();
    await server.start();
    messages = [];
    states = [];
  });

  afterEach(async () => {
    client?.stop();
    await server.stop();
  });

  it('sends the token as a header and hands over each event in order, skipping comments', async () => {
    makeClient().start();
    await until(() => client.connectionState === 'open');
    expect(server.seen[0].token).toBe('a'.repeat(48));
    server.send('id: 1\ndata: {"kind":"world"}\n\n: keep-alive\n\n');
    server.send('id: 2\r\ndata: {"kind":\r\ndata: "entry"}\r\n\r\n');
    await until(() => messages.length === 2);
    expect(messages).toEqual(['{"kind":"world"}', '{"kind":\n"entry"}']);
  });

  it('after refusals waits longer each time, then opens and starts over from the first wait', async () => {
    server.answers = ['refuse', 'refuse', 'refuse', 'refuse', 'stream'];
    makeClient().start();
    await until(() => client.connectionState === 'open');
    expect(server.seen).toHaveLength(5);
    expect(states).toEqual(['closed', 'open']);
    // Timers never fire early (a millisecond of rounding aside): each gap is at least its wait, and the
    // waits double up to the longest one.
    const gaps = server.seen.slice(1).map((s, i) => s.at - server.seen[i].at);
    const waits = [10, 20, 40, 40];
    gaps.forEach((gap, i) => expect(gap).toBeGreaterThanOrEqual(waits[i] - 2));
    expect(client.nextRetryMs).toBe(10);
  });

  it('reopens a stream the server ended, and a stream that went silent', async () => {
    makeClient({ stallMs: 150 }).start();
    await until(() => client.connectionState === 'open');
    server.endAll();
    await until(() => server.seen.length === 2 && client.connectionState === 'open');
    expect(states).toEqual(['open', 'connecting', 'open']);

    server.answers = ['silent'];
    server.endAll();
    await until(() => server.seen.length === 3);
    // Nothing arrives on the third stream: it is given up and a fourth is opened.
    await until(() => server.seen.length === 4);
    expect(server.seen[2].closed).toBe(true);
  });

  it('stop aborts the open request and nothing is reopened', async () => {
    makeClient().start();
    await until(() => client.connectionState === 'open');
    client.stop();
    await until(() => server.seen[0].closed);
    await new Promise((r) => setTimeout(r, 60));
    expect(server.seen).toHaveLength(1);
    expect(client.connectionState).toBe('closed');
  });

  it('a server that cannot be reached counts as a refusal', async () => {
    const port = server.port;
    await server.stop();
    client = new EventStreamClient({
      url: `http://127.0.0.1:${port}/rpc/events`,
      headers: () => ({}),
      onMessage: () => undefined,
      firstRetryMs: 10,
      lastRetryMs: 40,
    });
    client.start();
    await until(() => client.connectionState === 'closed');
    server = new StreamServer();
    await server.start();
  });
});
