# Generates the RPC dispatch table (C++) and the typed client (TypeScript) from server/rpc/*.json.
file(GLOB RPC_DECLARATIONS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/server/rpc/*.json)
set(RPC_GEN_DIR ${CMAKE_BINARY_DIR}/gen)
set(RPC_TS_DIR ${CMAKE_SOURCE_DIR}/web/src/api/generated)
find_program(NODE node REQUIRED)
add_custom_command(
  OUTPUT ${RPC_GEN_DIR}/rpc.stamp
  BYPRODUCTS ${RPC_GEN_DIR}/rpc_dispatch.gen.cpp ${RPC_GEN_DIR}/rpc_handlers.gen.h ${RPC_TS_DIR}/rpc.ts
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/rpc_gen.mjs --out-cpp ${RPC_GEN_DIR} --out-ts ${RPC_TS_DIR}
          --stamp ${RPC_GEN_DIR}/rpc.stamp ${RPC_DECLARATIONS}
  DEPENDS ${RPC_DECLARATIONS} ${CMAKE_SOURCE_DIR}/tools/rpc_gen.mjs
  COMMENT "Generating RPC dispatch and client"
  VERBATIM)
add_custom_target(rpc_generated DEPENDS ${RPC_GEN_DIR}/rpc.stamp)
