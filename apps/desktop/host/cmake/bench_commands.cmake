# The libraries the file, package, asset and converter commands link (zip reading, deflate, digests and
# random bytes), and the package benchmark, which is built on request and never run by the tests.
# Debian's libzip CMake package names tools that are not installed; pkg-config finds the library alone.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
find_package(Threads REQUIRED)
target_link_libraries(tarnvale_core PUBLIC PkgConfig::LIBZIP ZLIB::ZLIB OpenSSL::Crypto Threads::Threads)

if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/bench/package_bench.cpp")
  add_executable(tarnvale_package_bench EXCLUDE_FROM_ALL "${CMAKE_CURRENT_SOURCE_DIR}/bench/package_bench.cpp")
  target_link_libraries(tarnvale_package_bench PRIVATE tarnvale_core)
  target_include_directories(tarnvale_package_bench PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  tarnvale_strict(tarnvale_package_bench)
endif()

# The bridge call's parse time per element of one large array (built on request, never run by the tests).
if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/bench/bridge_parse_bench.cpp")
  add_executable(tarnvale_bridge_parse_bench EXCLUDE_FROM_ALL "${CMAKE_CURRENT_SOURCE_DIR}/bench/bridge_parse_bench.cpp")
  target_link_libraries(tarnvale_bridge_parse_bench PRIVATE tarnvale_core)
  tarnvale_strict(tarnvale_bridge_parse_bench)
endif()
