// Starts the real lorekeep program on a free port with a fresh data folder, for one test file.
import { spawn, type ChildProcess } from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export interface RunningProgram {
  /** The printed address, with the session token. */
  address: string;
  origin: string;
  token: string;
  dataDir: string;
  stop(): Promise<void>;
}

export function programPath(): string {
  const fromEnv = process.env.LOREKEEP_BIN;
  if (fromEnv) return fromEnv;
  return path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../build/lorekeep');
}

export interface ProgramOptions {
  /** A data folder to reuse (a restart); a fresh temporary one by default. */
  dataDir?: string;
  env?: Record<string, string>;
  /** A port to listen on (a restart on the same origin); any free port by default. */
  port?: number;
  /** More command-line options, e.g. `--new-token`. */
  args?: string[];
}

/** Runs `lorekeep serve` and waits for the address line. */
export async function startProgram(options: ProgramOptions = {}): Promise<RunningProgram> {
  const dataDir = options.dataDir ?? fs.mkdtempSync(path.join(os.tmpdir(), 'lorekeep-e2e-'));
  const args = ['serve', '--port', String(options.port ?? 0), '--no-open', '--data-dir', dataDir, ...(options.args ?? [])];
  const child: ChildProcess = spawn(programPath(), args, {
    env: { ...process.env, ...options.env },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let output = '';
  const address = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no address printed:\n${output}`)), 15_000);
    const onData = (chunk: Buffer) => {
      output += chunk.toString();
      const match = /serving on (http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]+)/.exec(output);
      if (match) {
        clearTimeout(timer);
        resolve(match[1]);
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', (chunk: Buffer) => (output += chunk.toString()));
    child.on('exit', (code) => reject(new Error(`program exited with ${code}:\n${output}`)));
  });
  const url = new URL(address);
  return {
    address,
    origin: url.origin,
    token: url.searchParams.get('token') ?? '',
    dataDir,
    stop: () =>
      new Promise<void>((resolve) => {
        if (child.exitCode !== null) return resolve();
        child.once('exit', () => resolve());
        child.kill('SIGTERM');
      }),
  };
}

/** Calls one operation of the running program's RPC interface, as the interface's client does. */
export async function callRpc<T>(program: RunningProgram, operation: string, args: object): Promise<T> {
  const res = await fetch(`${program.origin}/rpc/${operation}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Lorekeep-Token': program.token },
    body: JSON.stringify(args),
  });
  const body = (await res.json()) as { result?: T; error?: unknown };
  if (!res.ok) throw new Error(JSON.stringify(body.error));
  return body.result as T;
}

/** Opens the event stream outside the browser; an open stream stays open until `end` is called. */
export function openEventStream(program: RunningProgram): Promise<{ status: number; end(): void }> {
  return new Promise((resolve, reject) => {
    const request = http.get(`${program.origin}/rpc/events`, { headers: { 'X-Lorekeep-Token': program.token } }, (res) => {
      res.resume();
      resolve({ status: res.statusCode ?? 0, end: () => request.destroy() });
    });
    request.on('error', (error) => {
      if (!request.destroyed) reject(error);
    });
  });
}
