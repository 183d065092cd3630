# Builds the web interface with Vite (only when its inputs change) and packs it for embedding.
# The type check runs with the tests, not here: one engineer's half-typed page must not stop
# everyone else's program from building.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(WEB_DIST ${CMAKE_BINARY_DIR}/web-dist)
set(EMBED_PACK_FILE ${CMAKE_BINARY_DIR}/embedded/interface.pack)

if(LOREKEEP_WEB)
  find_program(NPM npm REQUIRED)
  file(GLOB_RECURSE WEB_INPUTS CONFIGURE_DEPENDS ${WEB_DIR}/src/* ${WEB_DIR}/public/*)
  list(FILTER WEB_INPUTS EXCLUDE REGEX "(\\.test\\.tsx?$|/src/api/generated/)")
  list(APPEND WEB_INPUTS ${WEB_DIR}/index.html ${WEB_DIR}/package.json ${WEB_DIR}/package-lock.json
       ${WEB_DIR}/vite.config.ts ${WEB_DIR}/tsconfig.json)
  add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/web-dist.stamp
    COMMAND ${NPM} run --silent bundle -- --outDir ${WEB_DIST} --emptyOutDir --logLevel warn
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-dist.stamp
    WORKING_DIRECTORY ${WEB_DIR}
    DEPENDS ${WEB_INPUTS} ${RPC_GEN_DIR}/rpc.stamp
    COMMENT "Building the web interface"
    VERBATIM)
  set(EMBED_SOURCE_DIR ${WEB_DIST})
  set(EMBED_INPUT_STAMP ${CMAKE_BINARY_DIR}/web-dist.stamp)
else()
  set(EMBED_SOURCE_DIR ${CMAKE_SOURCE_DIR}/tools/placeholder)
  set(EMBED_INPUT_STAMP ${CMAKE_SOURCE_DIR}/tools/placeholder/index.html)
endif()

add_custom_command(
  OUTPUT ${EMBED_PACK_FILE}
  COMMAND embed_pack ${EMBED_SOURCE_DIR} ${EMBED_PACK_FILE}
  DEPENDS ${EMBED_INPUT_STAMP} embed_pack
  COMMENT "Packing the interface files"
  VERBATIM)
add_custom_target(interface_pack DEPENDS ${EMBED_PACK_FILE})
