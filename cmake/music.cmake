# The room music's loops, synthesised and encoded by tools/music_loops.mjs
# into the local backend's public "music" bucket. The encoded files are cached
# in the build tree under the script's hash, so this runs on every build but
# only encodes again when the script changes (a cached run copies eleven
# files).

find_program(NODE node REQUIRED)
add_custom_target(rdz_music_loops ALL
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/music_loops.mjs
    ${CMAKE_BINARY_DIR}/music-loops ${CMAKE_SOURCE_DIR}/local-backend/storage/music
  COMMENT "Making the room music loops"
  VERBATIM)
