// Generates the C++ dispatch table and the typed TypeScript client from the RPC declarations.
//
// Each declaration file (server/rpc/<service>.json) names one service and its operations:
//   "op": { "doc": "...", "args": { "id": "string", "patch": {"type": "object", "ts": "Partial<T.World>"},
//           "limit": "integer?" }, "result": "T.World[]", "events": ["entry"], "errors": ["NOT_FOUND"] }
// Argument kinds: string, integer, number, boolean, object, array, any; a trailing "?" makes one optional.
// Files are rewritten only when their text changes, so an unchanged declaration rebuilds nothing.
import fs from 'node:fs';
import path from 'node:path';

const KINDS = new Set(['string', 'integer', 'number', 'boolean', 'object', 'array', 'any']);
const TS_OF_KIND = {
  string: 'string', integer: 'number', number: 'number', boolean: 'boolean',
  object: 'Record<string, unknown>', array: 'unknown[]', any: 'unknown',
};
const CPP_KIND = {
  string: 'String', integer: 'Integer', number: 'Number', boolean: 'Boolean',
  object: 'Object', array: 'Array', any: 'Any',
};

function fail(message) {
  console.error(`rpc_gen: ${message}`);
  process.exit(1);
}

function parseArgs(argv) {
  const out = { files: [] };
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === '--out-cpp') out.cpp = argv[++i];
    else if (argv[i] === '--out-ts') out.ts = argv[++i];
    else if (argv[i] === '--stamp') out.stamp = argv[++i];
    else out.files.push(argv[i]);
  }
  if (!out.cpp || !out.ts) fail('usage: rpc_gen.mjs --out-cpp DIR --out-ts DIR [--stamp FILE] decl.json...');
  return out;
}

function normaliseArg(service, op, name, declared) {
  let s = typeof declared === 'string' ? { type: declared } : { ...declared };
  if (typeof s.type !== 'string') fail(`${service}.${op}: argument ${name} has no type`);
  if (s.type.endsWith('?')) s = { ...s, type: s.type.slice(0, -1), optional: true };
  if (!KINDS.has(s.type)) fail(`${service}.${op}: argument ${name} has unknown type ${s.type}`);
  if (!/^[A-Za-z_][A-Za-z0-9_]*$/.test(name)) fail(`${service}.${op}: bad argument name ${name}`);
  return { name, kind: s.type, optional: Boolean(s.optional), ts: s.ts ?? TS_OF_KIND[s.type] };
}

function load(files) {
  const services = [];
  const seen = new Set();
  for (const file of files.sort()) {
    const decl = JSON.parse(fs.readFileSync(file, 'utf8'));
    if (!/^[a-z][A-Za-z0-9]*$/.test(decl.service ?? '')) fail(`${file}: bad service name`);
    if (seen.has(decl.service)) fail(`${file}: service ${decl.service} declared twice`);
    seen.add(decl.service);
    const operations = Object.entries(decl.operations ?? {}).map(([name, op]) => {
      if (!/^[a-z_][A-Za-z0-9_]*$/.test(name)) fail(`${decl.service}: bad operation name ${name}`);
      return {
        name,
        doc: op.doc ?? '',
        args: Object.entries(op.args ?? {}).map(([n, s]) => normaliseArg(decl.service, name, n, s)),
        result: op.result ?? 'void',
        events: op.events ?? [],
        errors: op.errors ?? [],
      };
    });
    services.push({ name: decl.service, operations });
  }
  return services;
}

const cppString = (s) => JSON.stringify(s);
const handlerName = (service, op) => `${service}_${op}`;

function header(services) {
  const lines = [
    '// Generated from server/rpc/*.json by tools/rpc_gen.mjs. Do not edit.',
    '#pragma once',
    '',
    '#include "core/text/json.h"',
    '',
    'namespace lk::server {',
    'class RpcCall;',
    '}',
    '',
    'namespace lk::server::handlers {',
    '',
  ];
  for (const s of services) {
    for (const op of s.operations) {
      if (op.doc) lines.push(`// ${op.doc}`);
      lines.push(`Json ${handlerName(s.name, op.name)}(RpcCall& call);`);
    }
  }
  lines.push('', '}  // namespace lk::server::handlers', '');
  return lines.join('\n');
}

function dispatch(services) {
  const lines = [
    '// Generated from server/rpc/*.json by tools/rpc_gen.mjs. Do not edit.',
    '#include "server/rpc_operation.h"',
    '#include "rpc_handlers.gen.h"',
    '',
    'namespace lk::server {',
    '',
    'const std::vector<RpcOperation>& rpcOperations() {',
    '  static const std::vector<RpcOperation> table = {',
  ];
  for (const s of services) {
    for (const op of s.operations) {
      const args = op.args
        .map((a) => `{${cppString(a.name)}, ArgKind::${CPP_KIND[a.kind]}, ${a.optional}}`)
        .join(', ');
      const strings = (xs) => xs.map(cppString).join(', ');
      lines.push(
        `    {${cppString(`${s.name}.${op.name}`)}, &handlers::${handlerName(s.name, op.name)}, {${args}}, ` +
          `${cppString(op.result)}, {${strings(op.events)}}, {${strings(op.errors)}}, ${cppString(op.doc)}},`,
      );
    }
  }
  lines.push('  };', '  return table;', '}', '', '}  // namespace lk::server', '');
  return lines.join('\n');
}

function client(services) {
  const lines = [
    '// Generated from server/rpc/*.json by tools/rpc_gen.mjs. Do not edit.',
    '/* eslint-disable */',
    "import { call } from '../transport';",
    "import type * as T from '../types';",
    '',
    'export type { T };',
    '',
  ];
  for (const s of services) {
    lines.push(`export const ${s.name} = {`);
    for (const op of s.operations) {
      if (op.doc) lines.push(`  /** ${op.doc.replace(/\*\//g, '* /')} */`);
      const full = `${s.name}.${op.name}`;
      if (op.args.length === 0) {
        lines.push(`  ${op.name}: (): Promise<${op.result}> => call<${op.result}>('${full}', {}),`);
      } else {
        const fields = op.args.map((a) => `${a.name}${a.optional ? '?' : ''}: ${a.ts}`).join('; ');
        lines.push(`  ${op.name}: (args: { ${fields} }): Promise<${op.result}> => call<${op.result}>('${full}', args),`);
      }
    }
    lines.push('};', '');
  }
  return lines.join('\n');
}

function writeIfChanged(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  if (fs.existsSync(file) && fs.readFileSync(file, 'utf8') === text) return;
  fs.writeFileSync(file, text);
}

const opts = parseArgs(process.argv.slice(2));
const services = load(opts.files);
writeIfChanged(path.join(opts.cpp, 'rpc_handlers.gen.h'), header(services));
writeIfChanged(path.join(opts.cpp, 'rpc_dispatch.gen.cpp'), dispatch(services));
writeIfChanged(path.join(opts.ts, 'rpc.ts'), client(services));
if (opts.stamp) fs.writeFileSync(opts.stamp, '');
