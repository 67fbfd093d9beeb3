# The one table of native commands and events (config/ipc.json), read here
# as config/permissions.json is: its event names become the constants of the
# generated ipc_names.h, so the native side spells each name once, where the
# front-end reads it too. tests/unit/ipc_table_test.cpp checks that the
# command table in src/commands.cpp serves exactly the commands listed.

file(READ ${CMAKE_SOURCE_DIR}/config/ipc.json RDZ_IPC_JSON)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/config/ipc.json)

set(RDZ_IPC_EVENTS "")
foreach(group native pages)
  string(APPEND RDZ_IPC_EVENTS "namespace ${group} {\n")
  string(JSON count LENGTH "${RDZ_IPC_JSON}" events ${group})
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${RDZ_IPC_JSON}" events ${group} ${i})
    string(JSON name GET "${RDZ_IPC_JSON}" events ${group} ${key})
    string(APPEND RDZ_IPC_EVENTS "inline constexpr const char* ${key} = \"${name}\";\n")
  endforeach()
  string(APPEND RDZ_IPC_EVENTS "}  // namespace ${group}\n")
endforeach()

set(RDZ_GENERATED_INCLUDE ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_SOURCE_DIR}/cmake/ipc_names.h.in ${RDZ_GENERATED_INCLUDE}/ipc_names.h @ONLY)
