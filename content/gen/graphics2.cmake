# Graphics content made at build time: X meshes (text, binary and compressed
# forms), images and font sheets for the sprite, text and mesh tests and the
# demo set. The writers are a small library the tests use as well.
find_package(ZLIB REQUIRED)
add_library(mz_contentgen STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/tools/XWriter.cpp)
target_link_libraries(mz_contentgen PUBLIC ZLIB::ZLIB)
